#pragma once
// The upgrade steps of the histories and the differences between branches: the log of changes
// to the products' shared fields in every branch database, the rights history and the state of
// "Divergências entre Filiais" in the support database, and no write to the rights through a
// view over their table.
#include <QStringList>

#include "data/firebird/FbApi.h"
#include "dbinit/SetUpgrade.h"

namespace mercalis::dbinit {

// HISTORICO_PRIVILEGIOS, which the rights procedures write, when the support database lacks it.
QStringList rightsHistoryTable(fb::AttachmentHandle& support);
// Every grant to insert, update or delete through a view over AUTORIZA_PRODUTOS (or a view over
// such a view) taken back, and every such grant that a view holds on the table.
QStringList writesThroughRightsViewsTakenBack(fb::AttachmentHandle& support);

// ALTERACOES_PRODUTOS and its trigger in every branch database (the trigger made active again).
QStringList productChangeLogs(const UpgradeTarget& target);
// VERIFICACAO_FILIAIS, DIVERGENCIAS_FILIAIS and their procedures in the support database.
QStringList divergenceTables(const UpgradeTarget& target);

}  // namespace mercalis::dbinit
