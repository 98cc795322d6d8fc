#pragma once
// Rules of "Pendências entre Filiais": how a recorded change reads in the list, who may
// complete it, and which product it concerns.
#include <QString>

#include "data/branchwrite/PendingRecord.h"
#include "plugin/SessionRights.h"

namespace mercalis {

// "TERMIOLA: não gravado (recusado) - <reason in the clerk's words>; FUNTÁ: não confirmado":
// the databases left.
QString pendingTargetsText(const PendingOperation& operation);
// The record whole, for the details line: who, when, what, and each branch's state with the
// engine's own text.
QString pendingDetailsText(const PendingOperation& operation);
// The operation as the clerk names it; a record this module cannot read says so.
QString pendingOperationText(const PendingOperation& operation);
// The owner, or a holder of the right the operation needs (the support database checks again).
bool mayComplete(const PendingOperation& operation, const QString& user, const SessionRightsRecord& rights);
// The first code the record names (its product family), 0 when none.
qint64 pendingProductCode(const PendingOperation& operation);

}  // namespace mercalis
