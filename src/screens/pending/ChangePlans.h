#pragma once
// The statements of a recorded change, built again from its intent by the plan builder of its
// operation, and the few lines that tell the clerk what it will write.
#include <QString>
#include <functional>

#include "data/branchwrite/WritePlan.h"

namespace mercalis {

// Raises for an intent its builder would not build.
WritePlan planOf(const ChangeIntent& intent, const std::function<QString(const QString& target)>& connectionOf);
QString describeChange(const ChangeIntent& intent);

}  // namespace mercalis
