#pragma once
#include <functional>

namespace mercalis {

// Runs a handler of a dialog screen: a failure that the handler does not catch is shown in
// the error box with its own message, and the handler ends there.
void withErrorBox(const std::function<void()>& handler);

}  // namespace mercalis
