#pragma once
#include <QTableView>
#include <functional>
#include <vector>

#include "platform/grid/CellParams.h"
#include "platform/grid/DataSetModel.h"
#include "platform/grid/GridColumn.h"

namespace mercalis {

// The read-only data grid of the screens: a view over a DataSet through declared columns.
// - Columns keep their declaration index for life ("grid column"); the user may move and
//   resize them, so the visual position of a column can differ from its index.
// - The current row follows the dataset's cursor both ways.
// - Every drawn cell goes through OnGetCellParams; titles are clickable (titleClicked).
// - Navigation keys move the cursor; every other key goes on to the screen (F2, Esc, Enter...).
// - Only the visible rows are ever read, so a dataset of hundreds of thousands of rows costs
//   nothing at reset.
class DataGrid : public QTableView {
  Q_OBJECT

 public:
  explicit DataGrid(QWidget* parent = nullptr);

  // The dataset must outlive the grid, or be taken away with setDataSet(nullptr) first.
  void setDataSet(DataSet* dataSet);
  DataSet* dataSet() const { return model_.dataSet(); }

  // Columns, in declaration order. Widths and visibility are the grid's live ones (as the user
  // left them); change them with setColumnWidth / setColumnHidden of QTableView.
  void setColumns(std::vector<GridColumn> columns);
  int columnCount() const { return model_.columnCount(); }
  GridColumn column(int index) const;
  int findColumn(const QString& fieldName) const;  // -1 when absent; case ignored
  QString columnTitle(int index) const;            // the title caption as shown
  void setColumnTitle(int index, const QString& title);
  void setColumnTitleStyle(int index, const QColor& background, const QColor& fontColor, const QFont& font);
  void setColumnAlignment(int index, Qt::Alignment alignment);
  Field* columnField(int index) const;             // nullptr when the dataset lacks the field

  // The columns as the user sees them, left to right.
  int columnAtPosition(int visualPosition) const;  // -1 outside
  int positionOfColumn(int index) const;
  std::vector<int> columnOrder() const;

  int currentColumn() const;       // grid column of the current cell; -1 when none
  int currentPosition() const;     // its visual position; -1 when none
  Field* currentField() const;     // field of the current column; nullptr when none
  QRect currentCellRect() const;   // the current cell in the grid's own coordinates

  // Called for every cell drawn, after the defaults are set.
  std::function<void(CellParams&)> OnGetCellParams;
  CellParams cellParams(const QModelIndex& index, const QFont& font, bool highlighted) const;

  DataSetModel& dataModel() { return model_; }

 signals:
  void titleClicked(int column, const QString& fieldName);
  void cellClicked(int column, const QString& fieldName);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyboardSearch(const QString&) override {}
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

 private:
  void followCursor();
  int firstVisibleColumn() const;

  DataSetModel model_;
  bool followingCursor_ = false;
};

}  // namespace mercalis
