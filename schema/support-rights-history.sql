-- The history of every user's rights: one row per right that a save or a copy changed, with
-- who did it (CURRENT_USER) and when. Written by the rights procedures of support-rights.sql
-- alone; everyone may read it, as everyone may read the rights themselves.
CREATE TABLE HISTORICO_PRIVILEGIOS (
  MOMENTO             TIMESTAMP NOT NULL,
  AUTOR               VARCHAR(31),
  USUARIO             VARCHAR(31) NOT NULL,
  CD                  VARCHAR(20) NOT NULL,
  DIREITO             VARCHAR(31) NOT NULL,
  ANTERIOR            VARCHAR(3),
  NOVO                VARCHAR(3),
  OPERACAO            VARCHAR(60)
);

-- Read per user, purged by age.
CREATE INDEX IX_HIST_PRIVILEGIOS_USUARIO ON HISTORICO_PRIVILEGIOS (USUARIO);
CREATE INDEX IX_HIST_PRIVILEGIOS_MOMENTO ON HISTORICO_PRIVILEGIOS (MOMENTO);

GRANT SELECT ON HISTORICO_PRIVILEGIOS TO PUBLIC;
