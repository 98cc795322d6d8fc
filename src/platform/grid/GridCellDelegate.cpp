#include "platform/grid/GridCellDelegate.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

#include "platform/grid/DataGrid.h"

namespace mercalis {

GridCellDelegate::GridCellDelegate(DataGrid& grid) : QStyledItemDelegate(&grid), grid_(grid) {}

void GridCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
  const bool highlighted = option.state.testFlag(QStyle::State_Selected);
  CellParams params = grid_.cellParams(index, option.font, highlighted);
  if (!highlighted && index.row() == grid_.currentIndex().row())
    params.background = DataGrid::currentRowShade(params.background);

  painter->save();
  painter->fillRect(option.rect, params.background);
  const QRect textRect = option.rect.adjusted(kTextMargin, 0, -kTextMargin, 0);
  // No glyph is narrower than a pixel: more characters than pixels never show.
  const QString text = grid_.dataModel().cellText(index, std::max(textRect.width(), 0) + 1);
  if (!text.isEmpty()) {
    const auto alignment = index.data(Qt::TextAlignmentRole).value<Qt::Alignment>();
    painter->setFont(params.font);
    painter->setPen(params.fontColor);
    // Most texts fit: their characters' advances, an upper bound, tell so without shaping them.
    const bool fits = params.font == grid_.font() && grid_.estimatedTextWidth(text) <= textRect.width();
    painter->drawText(textRect, int(alignment),
                      fits ? text : QFontMetrics(params.font).elidedText(text, Qt::ElideRight, textRect.width()));
  }
  painter->restore();
}

bool GridCellDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) {
  if (event->type() != QEvent::ToolTip || !index.isValid()) return QStyledItemDelegate::helpEvent(event, view, option, index);
  const CellParams params = grid_.cellParams(index, option.font, false);
  const QString text = index.data(Qt::DisplayRole).toString();
  const int room = option.rect.width() - 2 * kTextMargin;
  if (text.isEmpty() || QFontMetrics(params.font).horizontalAdvance(text) <= room) {
    QToolTip::hideText();
    return true;
  }
  // Escaped: a text from the database is shown as it is, never as markup.
  QToolTip::showText(event->globalPos(), QStringLiteral("<qt>%1</qt>").arg(text.toHtmlEscaped()), view, option.rect);
  return true;
}

}  // namespace mercalis
