-- Changes to several branch databases, recorded before the first database is written: the
-- operation, its codes and its values (what the clerk asked for, never statements), who and when
-- (stamped here), and one row per target branch with its state. A record stays after it closes,
-- as the change's history. Nobody writes these tables directly: the procedures of
-- support-pending-procedures.sql do, and each stamps CURRENT_USER.
CREATE TABLE PENDENCIAS_FILIAIS (
  OPERACAO_ID         CHAR(36) NOT NULL,
  OPERACAO            VARCHAR(40) NOT NULL,
  CHAVE               VARCHAR(200) NOT NULL,
  CODIGOS             VARCHAR(200),
  VALORES             BLOB SUB_TYPE TEXT,
  USUARIO             VARCHAR(63) NOT NULL,
  MOMENTO             TIMESTAMP NOT NULL,
  SITUACAO            VARCHAR(12) NOT NULL,
  COMPLETANDO_POR     VARCHAR(63),
  COMPLETANDO_DESDE   TIMESTAMP,
  CONSTRAINT PK_PENDENCIAS_FILIAIS PRIMARY KEY (OPERACAO_ID)
);
CREATE INDEX IX_PENDENCIAS_FILIAIS_SITUACAO ON PENDENCIAS_FILIAIS (SITUACAO, CHAVE);

CREATE TABLE PENDENCIAS_FILIAIS_LOJAS (
  OPERACAO_ID         CHAR(36) NOT NULL,
  POSICAO             INTEGER NOT NULL,
  LOJA                VARCHAR(30) NOT NULL,
  ESTADO              VARCHAR(20) NOT NULL,
  MENSAGEM            VARCHAR(1000),
  MOMENTO             TIMESTAMP,
  CONSTRAINT PK_PENDENCIAS_FILIAIS_LOJAS PRIMARY KEY (OPERACAO_ID, POSICAO)
);

GRANT SELECT ON PENDENCIAS_FILIAIS TO PUBLIC;
GRANT SELECT ON PENDENCIAS_FILIAIS_LOJAS TO PUBLIC;
