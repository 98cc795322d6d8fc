#pragma once
// The plan builder and the description of each kind of change, by the kind its intent names:
// Completar rebuilds the statements with the same builder the screen used, from the intent alone.
#include <QString>
#include <functional>

#include "data/branchwrite/WritePlan.h"

namespace mercalis {

// Raises for an intent whose values its builder cannot use.
WritePlan planOf(const ChangeIntent& intent, const std::function<QString(const QString& target)>& connectionOf);
// What the change will write, in a few lines for the clerk to read before Completar.
QString describeChange(const ChangeIntent& intent);

}  // namespace mercalis
