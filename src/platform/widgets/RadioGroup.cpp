/*
 * Builds a column of radio buttons whose ids in the button group are their positions in the item
 * list, so the checked id is the chosen index. With an empty list nothing is checked, and the
 * index is -1 and the text empty.
 */
#include "platform/widgets/RadioGroup.h"

#include <QAbstractButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace mercalis {

RadioGroup::RadioGroup(const QString& name, const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent) {
  setObjectName(name);
  auto* layout = new QVBoxLayout(this);
  for (int i = 0; i < items.size(); ++i) {
    auto* button = new QRadioButton(items[i], this);
    button->setObjectName(name + QString::number(i));
    buttons_.addButton(button, i);
    layout->addWidget(button);
  }
  setItemIndex(0);
  connect(&buttons_, &QButtonGroup::idClicked, this, &RadioGroup::clicked);
}

void RadioGroup::setItemIndex(int index) {
  // An index without a button leaves the present choice as it was.
  if (QAbstractButton* button = buttons_.button(index)) button->setChecked(true);
}

QString RadioGroup::itemText() const {
  QAbstractButton* button = buttons_.checkedButton();
  return button ? button->text() : QString();
}

}  // namespace mercalis
