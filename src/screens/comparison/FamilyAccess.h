#pragma once
// The comparison's statements on the branch databases, each on a connection of its own with the
// main connection's login.
#include <QStringList>

#include "screens/comparison/BranchComparison.h"

namespace mercalis {

// The family as one database holds it; a database that cannot be reached or read gives an
// Unreachable snapshot with the engine's message instead of an error.
BranchSnapshot readFamily(BranchId branch, qint64 reference, const QStringList& loginParams);

// Every column of the family's rows in one database, by column name; raises the engine's error.
QList<QVariantMap> readFamilyRows(BranchId branch, qint64 reference, const QStringList& loginParams);

}  // namespace mercalis
