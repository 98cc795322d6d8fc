-- Changes to a family's shared descriptive fields of PRODUTOS, whoever made them and with
-- whatever program: one row per changed field of a row, written by the trigger of
-- branch-history-trigger.sql alone (PUBLIC may only read it). OPERACAO_ID is the module's
-- operation that made the change (the transaction's MERCALIS_OPERACAO); NULL: made outside the
-- module. TRANSACAO is the writing transaction's number, by which "Divergências entre Filiais"
-- reads what changed since its last check without missing a change committed late.
CREATE TABLE ALTERACOES_PRODUTOS (
  TRANSACAO           BIGINT NOT NULL,
  MOMENTO             TIMESTAMP NOT NULL,
  USUARIO             VARCHAR(31),
  CODIGO              INTEGER NOT NULL,
  CODIGO_REFERENCIA   INTEGER,
  CAMPO               VARCHAR(31) NOT NULL,
  VALOR_ANTERIOR      VARCHAR(40),
  VALOR_NOVO          VARCHAR(40),
  OPERACAO_ID         VARCHAR(38)
);

-- A product's history is read by its family, the check by transaction, the purge by age.
CREATE INDEX IX_ALTERACOES_REFERENCIA ON ALTERACOES_PRODUTOS (CODIGO_REFERENCIA);
CREATE INDEX IX_ALTERACOES_CODIGO ON ALTERACOES_PRODUTOS (CODIGO);
CREATE INDEX IX_ALTERACOES_TRANSACAO ON ALTERACOES_PRODUTOS (TRANSACAO);
CREATE INDEX IX_ALTERACOES_MOMENTO ON ALTERACOES_PRODUTOS (MOMENTO);

GRANT SELECT ON ALTERACOES_PRODUTOS TO PUBLIC;
