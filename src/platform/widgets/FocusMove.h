#pragma once
#include <QFocusEvent>

namespace mercalis {

// A focus change that is the user moving between the controls of a window: the window losing
// the focus to another window (a message box) or getting it back, or a menu taking it for a
// while, is none.
inline bool isFocusMoveWithinWindow(const QFocusEvent& event) {
  return event.reason() != Qt::ActiveWindowFocusReason && event.reason() != Qt::PopupFocusReason;
}

}  // namespace mercalis
