#pragma once

class QLineEdit;

namespace mercalis {

// Every letter that goes into the edit, typed or set, becomes a capital.
void setUpperCaseTyping(QLineEdit& edit);

}  // namespace mercalis
