#pragma once
#include <QStyledItemDelegate>

namespace mercalis {

class DataGrid;

// Draws every cell of a DataGrid with the colours and font that the grid's cell-parameters
// callback gives; the selection is drawn the same with or without the focus. A text too wide
// for its cell ends in "…".
class GridCellDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  static constexpr int kTextMargin = 2;  // left and right of the text
  explicit GridCellDelegate(DataGrid& grid);
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  // A cell whose text is cut shows the whole text in its tooltip.
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;

 private:
  DataGrid& grid_;
};

}  // namespace mercalis
