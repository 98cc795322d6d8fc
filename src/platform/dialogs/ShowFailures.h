#pragma once
#include <exception>

#include "platform/dialogs/ErrorBox.h"

namespace mercalis {

// Runs a handler of a dialog: a failure that the handler does not catch reaches the user in the
// error box with its own message, and the handler stops where it failed.
template <typename Action>
void showFailures(Action&& action) {
  try {
    action();
  } catch (const std::exception& e) {
    showErrorBox(e);
  }
}

}  // namespace mercalis
