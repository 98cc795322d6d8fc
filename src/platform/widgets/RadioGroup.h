#pragma once
#include <QButtonGroup>
#include <QGroupBox>
#include <QStringList>

namespace mercalis {

// A captioned group of radio buttons, one chosen: the platform's radio group. The buttons are
// named after the group and their position ("eTipo0", "eTipo1").
class RadioGroup : public QGroupBox {
  Q_OBJECT

 public:
  RadioGroup(const QString& name, const QString& caption, const QStringList& items, QWidget* parent = nullptr);
  int itemIndex() const { return buttons_.checkedId(); }
  void setItemIndex(int index);  // runs no click handler
  QString itemText() const;

 signals:
  void clicked(int index);  // by the user

 private:
  QButtonGroup buttons_;
};

}  // namespace mercalis
