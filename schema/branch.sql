-- Head office and branch databases (besides PRODUTOS): cost records, promotion lists and the
-- distribution centres whose stock the main screen shows.

CREATE TABLE CALCULO (
  LOJA                VARCHAR(20),
  CODIGO              INTEGER,
  DATA                DATE,
  DT_ENTRADA          DATE,
  NOTA_FISCAL         DOUBLE PRECISION,
  IPI                 DOUBLE PRECISION,
  FINANCEIRO          DOUBLE PRECISION,
  FRETE               DOUBLE PRECISION,
  ICM_ENTRADA         DOUBLE PRECISION,
  VALOR_FABRICA       DOUBLE PRECISION,
  CAT_CALCULO         INTEGER,
  CAT                 INTEGER,
  ICM_SAIDA           DOUBLE PRECISION,
  ICM_DIFERENCA       DOUBLE PRECISION,
  CUSTO_ENTRADA       DOUBLE PRECISION,
  DESPESA             DOUBLE PRECISION,
  CUSTO_SAIDA         DOUBLE PRECISION,
  LUCRO               DOUBLE PRECISION,
  VLR_AVISTA          DOUBLE PRECISION,
  VLR_30DD            DOUBLE PRECISION,
  VLR_3060DD          DOUBLE PRECISION,
  VLR_306090DD        DOUBLE PRECISION,
  VLR_FILIAL          DOUBLE PRECISION,
  LANCADO             VARCHAR(3),
  PEDIDO              DOUBLE PRECISION,
  VLR_FRETE           DOUBLE PRECISION,
  VLR_IPI             DOUBLE PRECISION,
  VLR_FINANCEIRO      DOUBLE PRECISION,
  VLR_ICME            DOUBLE PRECISION,
  PIS                 DOUBLE PRECISION,
  COFINS              DOUBLE PRECISION,
  FRETE2              DOUBLE PRECISION,
  SUBSTITUICAO        DOUBLE PRECISION
);

-- The cost record of a product is read by code and store.
CREATE INDEX IX_CALCULO_CODIGO ON CALCULO (CODIGO, LOJA);

CREATE TABLE TABELA (
  PROMOCAO            VARCHAR(10),
  TITULO              VARCHAR(100),
  LOJA                VARCHAR(20),
  CODIGO              INTEGER,
  CLASSE              VARCHAR(40),
  NOME                VARCHAR(70),
  FILO                VARCHAR(1),
  CODREF              INTEGER,
  VALOR1              DOUBLE PRECISION,
  VALOR2              DOUBLE PRECISION,
  VALOR3              DOUBLE PRECISION,
  VALOR4              DOUBLE PRECISION,
  QUANT1              INTEGER,
  QUANT2              INTEGER,
  QUANT3              INTEGER,
  QUANT4              INTEGER
);

-- A list is read, cleared and deleted by its name; a code is looked up in every list.
CREATE INDEX IX_TABELA_PROMOCAO ON TABELA (PROMOCAO);
CREATE INDEX IX_TABELA_CODIGO ON TABELA (CODIGO);

CREATE TABLE CDS (
  DESCRICAO           VARCHAR(20),
  DB                  VARCHAR(255)
);

-- Every login works on cost records and promotion lists; the list of centres is only read.
GRANT SELECT, INSERT, UPDATE, DELETE ON CALCULO TO PUBLIC;
GRANT SELECT, INSERT, UPDATE, DELETE ON TABELA TO PUBLIC;
GRANT SELECT ON CDS TO PUBLIC;
