-- Changes to several branch databases not written everywhere: one row per target database of
-- the change, with its state, message and the statements it still needs (VALORES, as text),
-- so that "Completar" can finish it after the screen or the module was closed. Every user
-- records his own changes here; completing one takes the right that DIREITO names.
CREATE TABLE PENDENCIAS_FILIAIS (
  OPERACAO_ID         VARCHAR(38) NOT NULL,
  POSICAO             INTEGER NOT NULL,
  OPERACAO            VARCHAR(60),
  CODIGOS             VARCHAR(200),
  DIREITO             VARCHAR(40),
  LOJA                VARCHAR(30),
  BANCO               VARCHAR(255),
  ESTADO              VARCHAR(20),
  MENSAGEM            VARCHAR(1000),
  USUARIO             VARCHAR(31),
  MOMENTO             TIMESTAMP,
  VALORES             BLOB SUB_TYPE TEXT,
  CONSTRAINT PK_PENDENCIAS_FILIAIS PRIMARY KEY (OPERACAO_ID, POSICAO)
);
GRANT SELECT, INSERT, UPDATE, DELETE ON PENDENCIAS_FILIAIS TO PUBLIC;
