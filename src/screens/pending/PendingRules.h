#pragma once
// Rules of "Pendências entre Filiais": how a recorded change reads in the list, who may
// complete it, and which product it concerns.
#include <QString>

#include "data/branchwrite/PendingRecord.h"
#include "plugin/SessionRights.h"

namespace mercalis {

// "TERMIOLA: não gravado (recusado) - <message>; FUNTÁ: não confirmado": the databases left.
QString pendingTargetsText(const PendingOperation& operation);
// The right named by the record is held (or none is named).
bool mayComplete(const PendingOperation& operation, const SessionRightsRecord& rights);
// The first code the record names (its product family), 0 when none.
qint64 pendingProductCode(const PendingOperation& operation);

}  // namespace mercalis
