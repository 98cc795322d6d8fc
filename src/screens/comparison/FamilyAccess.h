#pragma once
// The comparison's statements on the branch databases, each on a connection of its own with the
// main connection's login.
#include <QStringList>

#include "screens/comparison/BranchComparison.h"

namespace mercalis {

// The family as one database holds it; a database that cannot be reached or read gives an
// Unreachable snapshot with the engine's message instead of an error.
BranchSnapshot readFamily(BranchId branch, qint64 reference, const QStringList& loginParams);

// Writes the source's values of the fields to every row of the family in one database and
// commits; raises the engine's error.
void writeFamily(BranchId branch, qint64 reference, const QStringList& fields, const BranchSnapshot& source,
                 const QStringList& loginParams);

}  // namespace mercalis
