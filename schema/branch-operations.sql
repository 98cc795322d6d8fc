-- The changes of several databases that this database took, by the id of their record in the
-- support database, written in the same transaction as the change: a retry asks for the id, and
-- a change already here is never written twice. The trigger stamps who and when, and tells the
-- transaction's other triggers which operation it writes (MERCALIS_OPERACAO).
CREATE TABLE OPERACOES_APLICADAS (
  OPERACAO_ID         CHAR(36) NOT NULL,
  USUARIO             VARCHAR(63),
  MOMENTO             TIMESTAMP,
  CONSTRAINT PK_OPERACOES_APLICADAS PRIMARY KEY (OPERACAO_ID)
);

CREATE OR ALTER EXCEPTION ZEL_ALTERACAO_RECUSADA 'Alteração recusada pela loja.';

SET TERM ^ ;
CREATE OR ALTER TRIGGER OPERACOES_APLICADAS_BI FOR OPERACOES_APLICADAS BEFORE INSERT
AS
BEGIN
  NEW.USUARIO = CURRENT_USER;
  NEW.MOMENTO = CURRENT_TIMESTAMP;
  RDB$SET_CONTEXT('USER_TRANSACTION', 'MERCALIS_OPERACAO', NEW.OPERACAO_ID);
END^
SET TERM ; ^

GRANT SELECT, INSERT ON OPERACOES_APLICADAS TO PUBLIC;
GRANT USAGE ON EXCEPTION ZEL_ALTERACAO_RECUSADA TO PUBLIC;
