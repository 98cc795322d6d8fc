#include "platform/grid/GridCellDelegate.h"

#include <QPainter>

#include "platform/grid/DataGrid.h"

namespace mercalis {

namespace {
constexpr int kTextMargin = 2;
}

GridCellDelegate::GridCellDelegate(DataGrid& grid) : QStyledItemDelegate(&grid), grid_(grid) {}

void GridCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
  CellParams params = grid_.cellParams(index, option.font, option.state.testFlag(QStyle::State_Selected));

  painter->save();
  painter->fillRect(option.rect, params.background);
  const QString text = index.data(Qt::DisplayRole).toString();
  if (!text.isEmpty()) {
    const auto alignment = index.data(Qt::TextAlignmentRole).value<Qt::Alignment>();
    const QRect textRect = option.rect.adjusted(kTextMargin, 0, -kTextMargin, 0);
    painter->setFont(params.font);
    painter->setPen(params.fontColor);
    painter->drawText(textRect, int(alignment),
                      QFontMetrics(params.font).elidedText(text, Qt::ElideRight, textRect.width()));
  }
  painter->restore();
}

}  // namespace mercalis
