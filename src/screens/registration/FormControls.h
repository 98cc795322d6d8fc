#pragma once
// Controls the registration screens build alike.
#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

namespace mercalis {

// A text edit named `name`, at most maxLength characters (0: no limit).
QLineEdit* textEdit(QWidget* parent, const QString& name, int maxLength);
// The caption of a control: named "lb" + the control's name, its buddy the control.
QLabel* captionFor(const QString& text, QWidget* buddy);

}  // namespace mercalis
