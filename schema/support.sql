-- Support database: rights per user and branch code, branch databases taking quick edits,
-- and the address of the product pictures.

CREATE TABLE AUTORIZA_PRODUTOS (
  USUARIO                    VARCHAR(31),
  CD                         VARCHAR(20),
  CADASTRA_NOVO              VARCHAR(3),
  ALTERA_CADASTRO            VARCHAR(3),
  ALTERA_ESTOQUE             VARCHAR(3),
  ALTERA_FISCAL              VARCHAR(3),
  ALTERA_LOCALIZACAO         VARCHAR(3),
  VISUALIZA_PROMOCOES        VARCHAR(3),
  VISUALIZA_ESTOQUECDS       VARCHAR(3),
  TABELAS_NOVO               VARCHAR(3),
  TABELAS_INSERIRITEM        VARCHAR(3),
  TABELAS_EXCLUIRITEM        VARCHAR(3),
  TABELAS_EXCLUIR            VARCHAR(3),
  TABELAS_PROMOCOES          VARCHAR(3),
  TABELAS_RELATORIOS_VENDAS  VARCHAR(3),
  TABELAS_RELATORIOS_ESTOQUE VARCHAR(3),
  TELA_PRIVILEGIOS           VARCHAR(3)
);

-- Rights are read and replaced per user and branch code.
CREATE INDEX IX_AUTORIZA_PRODUTOS_USUARIO ON AUTORIZA_PRODUTOS (USUARIO, CD);

CREATE TABLE FILIAIS_PF (
  NOME                VARCHAR(30),
  DB                  VARCHAR(255),
  ATIVO               VARCHAR(3)
);

CREATE TABLE CONFIG_PATH (
  URLIMAGENS          VARCHAR(255)
);

-- Every login reads the rights (the permission gate); nobody writes them directly: the rights
-- go through ZEL_GRAVA_PRIVILEGIOS (support-rights.sql), whose own rule is the table's.
-- The branch list and the picture address are only read.
GRANT SELECT ON AUTORIZA_PRODUTOS TO PUBLIC;
GRANT SELECT ON FILIAIS_PF TO PUBLIC;
GRANT SELECT ON CONFIG_PATH TO PUBLIC;
