/*
 * Mirrors one dataset field as text: the edit registers as an observer, and every notification,
 * like every change of binding, ends in refresh(), which reads the field again.
 */
#include "platform/widgets/DBEdit.h"

namespace mercalis {

DBEdit::DBEdit(QWidget* parent) : QLineEdit(parent) {
  setReadOnly(true);
  setFocusPolicy(Qt::ClickFocus);  // shown, selectable for a copy, but not a stop of the Tab key
}

DBEdit::~DBEdit() {
  // The dataset would otherwise go on notifying a destroyed edit.
  if (dataSet_) dataSet_->removeObserver(this);
}

void DBEdit::setDataSet(DataSet* dataSet) {
  if (dataSet_ == dataSet) return;
  if (dataSet_) dataSet_->removeObserver(this);
  dataSet_ = dataSet;
  if (dataSet_) dataSet_->addObserver(this);
  refresh();
}

void DBEdit::setDataField(const QString& fieldName) {
  dataField_ = fieldName;
  refresh();
}

void DBEdit::refresh() {
  Field* field = dataSet_ && dataSet_->Active() && dataSet_->currentRow() >= 0 ? dataSet_->FindField(dataField_)
                                                                                 : nullptr;
  setText(field ? field->DisplayText() : QString());
  // setText() leaves the cursor at the end; moving it back shows the beginning of a long text.
  setCursorPosition(0);
}

}  // namespace mercalis
