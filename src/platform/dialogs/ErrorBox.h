#pragma once
#include <exception>
#include <functional>

namespace mercalis {

// Runs a handler of a dialog screen: a failure that the handler does not catch is shown in
// the error box with its own message, and the handler ends there.
void withErrorBox(const std::function<void()>& handler);

// The error box of a failure: its message, and its details behind the box's button.
void showErrorBox(const std::exception& failure);

}  // namespace mercalis
