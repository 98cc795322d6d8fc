#pragma once
#include <QLineEdit>

#include "platform/dataset/DataSet.h"

namespace mercalis {

// A read-only edit bound to one field of a dataset: it shows the field's display text at the
// current record and follows the cursor and every change of the data. Empty while the dataset
// is closed or empty, or lacks the field. It takes the focus from a click only, not from Tab.
class DBEdit : public QLineEdit, private DataSetObserver {
  Q_OBJECT

 public:
  explicit DBEdit(QWidget* parent = nullptr);
  ~DBEdit() override;

  // The dataset must outlive the edit, or be taken away with setDataSet(nullptr) first.
  void setDataSet(DataSet* dataSet);
  DataSet* dataSet() const { return dataSet_; }
  void setDataField(const QString& fieldName);
  const QString& DataField() const { return dataField_; }

 private:
  void dataSetChanged() override { refresh(); }
  void recordChanged(int) override { refresh(); }
  void scrolled() override { refresh(); }
  void dataSetDestroyed() override {
    dataSet_ = nullptr;
    refresh();
  }
  void refresh();

  DataSet* dataSet_ = nullptr;
  QString dataField_;
};

}  // namespace mercalis
