#pragma once
#include <QTableView>
#include <array>
#include <optional>
#include <functional>
#include <vector>

#include "platform/grid/CellParams.h"
#include "platform/grid/DataSetModel.h"
#include "platform/grid/GridColumn.h"

namespace mercalis {

// The read-only data grid of the screens: a view over a DataSet through declared columns.
// - Columns keep their declaration index for life ("grid column"); the user may move and
//   resize them, so the visual position of a column can differ from its index.
// - The current row follows the dataset's cursor both ways; the whole current row is shaded
//   (currentRowShade) besides the current cell's own colours. A cursor that lands on a row
//   without a current column (a new list, a sort) stays in the column it was in, else takes
//   the start column, else the first one shown.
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
  void setStartColumn(int index);                  // the cursor's column on a first list

  // Gives every column declared without a width the room its title and its widest value
  // need, up to a cap, measured on the rows' longest texts and a sample of the others (cheap
  // on hundreds of thousands of rows). Call it once a list is loaded. A width the user set by
  // hand stays. Titles restyled later widen their column to fit.
  void fitColumnsToContents();
  static constexpr int kFittedWidthCap = 320;
  // From now on the columns are fitted at every load and every resize, and within the grid's
  // width: when they do not all fit, the widest give way first (shareWidths).
  void fitColumnsWithinWidth();
  int cellTextWidth(const QString& text) const;    // what a cell needs for the text, margins included
  // At least the text's width in the grid's font: the sum of its characters' advances (kerning
  // only narrows a text), without shaping it.
  int estimatedTextWidth(const QString& text) const;
  int titleTextWidth(int index) const;             // what the column's title needs, its sort arrow included

  // The column whose field orders the rows (the dataset's index on that one field), and how;
  // -1 when the rows are in another order. Its title carries the arrow.
  int sortedColumn() const;
  Qt::SortOrder sortOrder() const;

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
  // The background of the current row's other cells: their own colour, lightly tinted.
  static QColor currentRowShade(const QColor& background);

  DataSetModel& dataModel() { return model_; }

 signals:
  void titleClicked(int column, const QString& fieldName);
  void cellClicked(int column, const QString& fieldName);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyboardSearch(const QString&) override {}
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

 private:
  void followCursor();
  int cursorColumn() const;  // the column a cursor without one lands in
  void updateRow(int record);
  void showSortMark();  // the dataset's order on the titles
  void fitColumn(int index);
  int fittedWidth(int index) const;  // what the column's contents and title need, up to the cap
  void shareTheWidth();              // the fitted columns within the viewport
  void refitColumn(int index);       // after its title changed, when the columns follow their contents
  int widestValue(int index) const;

  DataSetModel model_;
  bool followingCursor_ = false;
  int lastColumn_ = -1;   // the current cell's column, kept across list changes
  int startColumn_ = -1;
  bool fitting_ = false;  // columns follow their contents (fitColumnsToContents was called)
  bool withinWidth_ = false;  // ... at every load and resize, inside the viewport
  std::vector<int> contentWidths_;  // per column, measured at the last fit
  std::vector<bool> widthDeclared_;  // per column: the screen set its width
  std::vector<bool> sizedByUser_;
  mutable std::optional<QFont> advancesFont_;   // the font of charAdvances_
  mutable std::array<int, 256> charAdvances_{};  // per character of the first 256
};

}  // namespace mercalis
