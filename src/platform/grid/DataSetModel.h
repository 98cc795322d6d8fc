#pragma once
#include <QAbstractTableModel>
#include <vector>

#include "platform/dataset/DataSet.h"
#include "platform/grid/GridColumn.h"

namespace mercalis {

// A table model over a DataSet: one model row per record of the dataset's current view,
// one model column per grid column. Nothing is copied: every cell is read from the dataset
// when the view asks for it, and views only ask for the rows they draw. The records of a load
// that goes on come as rows inserted at the end, once a second, and at once when the
// cursor moves onto one the view does not have yet.
class DataSetModel : public QAbstractTableModel, private DataSetObserver {
  Q_OBJECT

 public:
  explicit DataSetModel(QObject* parent = nullptr);
  ~DataSetModel() override;

  // The dataset must outlive the model, or be taken away with setDataSet(nullptr) first.
  void setDataSet(DataSet* dataSet);
  DataSet* dataSet() const { return dataSet_; }

  void setColumns(std::vector<GridColumn> columns);
  const std::vector<GridColumn>& columns() const { return columns_; }
  const GridColumn& column(int index) const { return columns_.at(size_t(index)); }
  void setColumn(int index, GridColumn column);  // titles and cells repaint
  void setColumnWidth(int index, int width);     // remembers the view's width; no repaint

  Field* fieldOf(int column) const;    // nullptr when the dataset lacks the column's field
  QString titleOf(int column) const;   // the column's title, or its field's display label
  int physicalRow(int record) const;   // dataset row behind a model row
  // The display text of a cell, cut after maxChars characters (and then ending in "…"): what
  // a cell can show, without reading a long text (a memo of megabytes) whole.
  static QString cellText(const Field& field, int row, int maxChars);
  QString cellText(const QModelIndex& index, int maxChars) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 signals:
  void cursorMoved();  // the dataset's current record moved

 private:
  void dataSetChanged() override;
  void recordChanged(int row) override;
  void scrolled() override;
  void dataSetDestroyed() override;
  void rowsAppended(int firstRecord, int count) override;
  void catchUp();    // the records appended since the view last heard
  void readShape();  // the fields behind the columns and the row count, which change only at a reset
  bool hasRows() const;

  DataSet* dataSet_ = nullptr;
  std::vector<GridColumn> columns_;
  std::vector<Field*> fields_;  // per column, resolved at every reset
  int rows_ = 0;
};

}  // namespace mercalis
