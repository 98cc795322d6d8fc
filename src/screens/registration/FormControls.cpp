/*
 * Creates named edits and their captions, which Qt's parent ownership later deletes.
 */
#include "screens/registration/FormControls.h"

#include <QLabel>
#include <QLineEdit>

namespace mercalis {

QLineEdit* textEdit(QWidget* parent, const QString& name, int maxLength) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  // Passing 0 on would make an edit that accepts no text.
  if (maxLength > 0) edit->setMaxLength(maxLength);
  return edit;
}

QLabel* captionFor(const QString& text, QWidget* buddy) {
  // The buddy needs its parent and name before this call, since the caption takes both.
  auto* label = new QLabel(text, buddy->parentWidget());
  label->setObjectName(QStringLiteral("lb") + buddy->objectName());
  label->setBuddy(buddy);
  return label;
}

}  // namespace mercalis
