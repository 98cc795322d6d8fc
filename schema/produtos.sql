-- Product register: the same table in the head office, every branch and every distribution centre.
-- One statement per ';'. Text columns take the database's WIN1252 character set.

CREATE TABLE PRODUTOS (
  CODIGO              INTEGER NOT NULL,
  CODIGO_REFERENCIA   INTEGER,
  NOME                VARCHAR(30),
  TIPO                VARCHAR(30),
  COR                 VARCHAR(3),
  CLASSE              VARCHAR(40),
  FABRICANTE          VARCHAR(30),
  UNIDADE             VARCHAR(2),
  FILO                VARCHAR(1),
  EMBALAGEM           INTEGER,
  PESO                DOUBLE PRECISION,
  UNIDADEPESO         VARCHAR(2),
  DESPESA             DOUBLE PRECISION,
  ESTOQUE_ATUAL       INTEGER,
  ESTOQUE_ANTERIOR    INTEGER,
  ESTOQUE_MINIMO      INTEGER,
  ESTOQUE_MAXIMO      INTEGER,
  CAT                 INTEGER,
  ULTIMA_CHEGADA      DATE,
  QTDADE_CHEGADA      INTEGER,
  CUSTO_FILIAL        DOUBLE PRECISION,
  PRECO_FABRICA       DOUBLE PRECISION,
  CUSTO_ENTRADA       DOUBLE PRECISION,
  CUSTO_SAIDA         DOUBLE PRECISION,
  DORVAL1             DOUBLE PRECISION,
  DORVAL2             DOUBLE PRECISION,
  DORVAL3             DOUBLE PRECISION,
  DORVAL4             DOUBLE PRECISION,
  VALOR_BALCAO        DOUBLE PRECISION,
  COMISSAO            DOUBLE PRECISION,
  QUANT1              INTEGER,
  QUANT2              INTEGER,
  QUANT3              INTEGER,
  QUANT4              INTEGER,
  ALTERADO_POR        VARCHAR(50),
  CFOP_DENTRO_UF      INTEGER,
  CFOP_FORA_UF        INTEGER,
  ICMS_DUF_CNPJ       DOUBLE PRECISION,
  ICMS_DUF_CPF        DOUBLE PRECISION,
  ICMS_FUF_CNPJ       DOUBLE PRECISION,
  ICMS_FUF_CPF        DOUBLE PRECISION,
  CST_ICMS            VARCHAR(2),
  CST_IPI             VARCHAR(2),
  CST_PIS             VARCHAR(2),
  CST_COFINS          VARCHAR(2),
  PIS                 DOUBLE PRECISION,
  COFINS              DOUBLE PRECISION,
  IPI                 DOUBLE PRECISION,
  ICMS_ST             DOUBLE PRECISION,
  NCM                 VARCHAR(8),
  CEST                VARCHAR(7),
  ORIGEM_PRODUTO      INTEGER,
  GALPAO1             VARCHAR(15),
  GALPAO2             VARCHAR(15),
  GALPAO3             VARCHAR(15),
  RUA1                VARCHAR(1),
  RUA2                VARCHAR(1),
  RUA3                VARCHAR(1),
  COLUNA1             INTEGER,
  COLUNA2             INTEGER,
  COLUNA3             INTEGER,
  LOCAL1              INTEGER,
  LOCAL2              INTEGER,
  LOCAL3              INTEGER,
  LOCALIZACAO         VARCHAR(30),
  EAN                 VARCHAR(13),
  NOVIDADES           INTEGER,
  OBS                 BLOB SUB_TYPE TEXT,
  E_NEUTRO            INTEGER,
  CD                  VARCHAR(20),
  CONSTRAINT PK_PRODUTOS PRIMARY KEY (CODIGO)
);

-- A product family (the product and its promotional copies) is found by its reference code:
-- quick edits, the stock total and the sales figures all filter on it.
CREATE INDEX IX_PRODUTOS_REFERENCIA ON PRODUTOS (CODIGO_REFERENCIA);

-- Searches by name ("Like 'X%' Order by Nome").
CREATE INDEX IX_PRODUTOS_NOME ON PRODUTOS (NOME);

-- Every login of the chain works on the product register; what each user may do is decided by
-- the rights of the support database.
GRANT SELECT, INSERT, UPDATE, DELETE ON PRODUTOS TO PUBLIC;
