#pragma once
#include <QFocusEvent>

namespace mercalis {

// A focus-out that is the user moving to another control of the window: the window losing
// the focus to another window (a message box) or a menu taking it for a while is no leaving.
inline bool isLeavingForAnotherControl(const QFocusEvent& event) {
  return event.reason() != Qt::ActiveWindowFocusReason && event.reason() != Qt::PopupFocusReason;
}

}  // namespace mercalis
