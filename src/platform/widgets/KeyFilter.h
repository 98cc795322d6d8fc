#pragma once
#include <functional>

class QKeyEvent;
class QWidget;

namespace mercalis {

// Shows a control's key presses to a screen before the control sees them; the handler returns
// true for a key it took. Lives as long as the control.
void onKeyPress(QWidget& control, std::function<bool(QKeyEvent&)> handler);
// Tells a screen that a control lost the keyboard focus. Lives as long as the control.
void onFocusOut(QWidget& control, std::function<void()> handler);

}  // namespace mercalis
