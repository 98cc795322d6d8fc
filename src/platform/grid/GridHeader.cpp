/*
 * Draws and handles the title row of a grid on top of QHeaderView. A section without its own
 * colours or font is left to the style, any other is painted flat by hand, and the sort arrow is
 * added over both. The mouse handlers wrap the base class's in the userActing_ flag, so code that
 * runs during a size change can ask whether the user caused it.
 */
#include "platform/grid/GridHeader.h"

#include <QBrush>
#include <QPainter>
#include <QPolygonF>

namespace mercalis {

GridHeader::GridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
  setSectionsMovable(true);
  setSectionsClickable(true);
  setHighlightSections(false);
  // Qt's own indicator stays off because paintSortMark draws the arrow.
  setSortIndicatorShown(false);
  setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void GridHeader::setSortMark(int section, Qt::SortOrder order) {
  if (section == sortSection_ && order == sortOrder_) return;
  sortSection_ = section;
  sortOrder_ = order;
  // The sections are painted on the viewport, so that is the widget to refresh.
  viewport()->update();
}

// With a font height of 15 the arrow is 15 * 2 / 3 = 10 wide, and the margins of 3 on both sides
// make 16.
int GridHeader::sortMarkWidth() const { return fontMetrics().height() * 2 / 3 + 2 * kTextMargin; }

void GridHeader::paintSortMark(QPainter* painter, const QRect& rect, const QColor& color) const {
  const int width = sortMarkWidth() - 2 * kTextMargin;
  const int height = width / 2 + 1;
  // For an arrow 10 wide the centre lies 3 + 5 = 8 left of the rectangle's right edge, so the
  // arrow ends one margin before it.
  const QPointF centre(rect.right() - kTextMargin - width / 2.0, rect.center().y() + 0.5);
  const double top = centre.y() - height / 2.0, bottom = centre.y() + height / 2.0;
  const double left = centre.x() - width / 2.0, right = centre.x() + width / 2.0;
  const QPolygonF arrow = sortOrder_ == Qt::AscendingOrder
                              ? QPolygonF({QPointF(left, bottom), QPointF(right, bottom), QPointF(centre.x(), top)})
                              : QPolygonF({QPointF(left, top), QPointF(right, top), QPointF(centre.x(), bottom)});
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setPen(Qt::NoPen);
  painter->setBrush(color);
  painter->drawPolygon(arrow);
  painter->restore();
}

void GridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
  const QVariant background = model()->headerData(logicalIndex, orientation(), Qt::BackgroundRole);
  const QVariant foreground = model()->headerData(logicalIndex, orientation(), Qt::ForegroundRole);
  const QVariant font = model()->headerData(logicalIndex, orientation(), Qt::FontRole);
  // Compared by logical index, so the mark stays with its column when the user moves sections.
  const bool marked = logicalIndex == sortSection_;
  if (!background.isValid() && !foreground.isValid() && !font.isValid()) {
    painter->save();  // the style leaves its own clip behind
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();
    if (marked) paintSortMark(painter, rect, palette().buttonText().color());
    return;
  }
  painter->save();
  // One of the three roles is enough to get here; whatever the model leaves out comes from the
  // palette or the widget's font.
  const QColor fill = background.isValid() ? background.value<QBrush>().color() : palette().button().color();
  painter->fillRect(rect, fill);
  // Title lines: the right and bottom edges of every title.
  painter->setPen(fill.darker(150));
  painter->drawLine(rect.topRight(), rect.bottomRight());
  painter->drawLine(rect.bottomLeft(), rect.bottomRight());
  painter->setFont(font.isValid() ? font.value<QFont>() : this->font());
  const QColor ink = foreground.isValid() ? foreground.value<QBrush>().color() : palette().buttonText().color();
  painter->setPen(ink);
  // A marked title gives up the arrow's whole room, so a long text is elided before it reaches the
  // arrow.
  const QRect textRect = rect.adjusted(kTextMargin, 0, marked ? -sortMarkWidth() : -kTextMargin, 0);
  const QString text = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
  painter->drawText(textRect, int(defaultAlignment()),
                    painter->fontMetrics().elidedText(text, Qt::ElideRight, textRect.width()));
  if (marked) paintSortMark(painter, rect, ink);
  painter->restore();
}

void GridHeader::mousePressEvent(QMouseEvent* event) {
  // Set before the base class acts, because a drag that starts here resizes sections until the
  // release.
  userActing_ = true;
  QHeaderView::mousePressEvent(event);
}

void GridHeader::mouseReleaseEvent(QMouseEvent* event) {
  QHeaderView::mouseReleaseEvent(event);
  // Cleared only after the base class has finished, so signals it sends during the release still
  // see the flag set.
  userActing_ = false;
}

// The flag covers just the base call: slots connected directly to its signals, such as one that
// fits a column to its contents, run inside it.
void GridHeader::mouseDoubleClickEvent(QMouseEvent* event) {
  userActing_ = true;
  QHeaderView::mouseDoubleClickEvent(event);
  userActing_ = false;
}

}  // namespace mercalis
