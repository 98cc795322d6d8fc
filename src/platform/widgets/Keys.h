#pragma once
#include <Qt>

namespace mercalis {

// Return on the main keyboard or Enter on the keypad: both confirm.
inline bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

}  // namespace mercalis
