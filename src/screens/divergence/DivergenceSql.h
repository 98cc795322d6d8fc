#pragma once
// The statements of "Divergências entre Filiais" on the branch and support databases.
#include <QList>
#include <QString>

namespace mercalis {

// Every product row of a branch database, with divergenceColumns().
QString divergenceScanSql();
// The rows of the families named, with divergenceColumns(); the codes are written as numbers.
QString divergenceFamiliesSql(const QList<qint64>& references);
// The families (and the families a row left) of the changes logged from the transaction
// :xTransacao on.
QString changedFamiliesSql();
// The oldest transaction still active in the database: every change of an older one is
// committed or gone, so the next check reads the log from there.
QString oldestActiveTransactionSql();

// The support database's state: the families found to differ, and each branch's mark.
QString openDivergencesSql();    // CODIGO_REFERENCIA, NOME, CAMPOS, LOJAS, MOMENTO, USUARIO
QString checkMarksSql();         // LOJA, TRANSACAO
QString recordDivergenceSql();   // :xReferencia, :xNome, :xCampos, :xLojas (empty fields: it no longer differs)
QString clearDivergencesSql();
QString recordCheckMarkSql();    // :xLoja, :xTransacao

}  // namespace mercalis
