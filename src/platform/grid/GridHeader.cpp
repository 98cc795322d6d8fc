#include "platform/grid/GridHeader.h"

#include <QBrush>
#include <QPainter>

namespace mercalis {

GridHeader::GridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
  setSectionsMovable(true);
  setSectionsClickable(true);
  setHighlightSections(false);
  setSortIndicatorShown(false);
  setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void GridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
  const QVariant background = model()->headerData(logicalIndex, orientation(), Qt::BackgroundRole);
  const QVariant foreground = model()->headerData(logicalIndex, orientation(), Qt::ForegroundRole);
  const QVariant font = model()->headerData(logicalIndex, orientation(), Qt::FontRole);
  if (!background.isValid() && !foreground.isValid() && !font.isValid()) {
    QHeaderView::paintSection(painter, rect, logicalIndex);
    return;
  }
  painter->save();
  const QColor fill = background.isValid() ? background.value<QBrush>().color() : palette().button().color();
  painter->fillRect(rect, fill);
  // Title lines: the right and bottom edges of every title.
  painter->setPen(fill.darker(150));
  painter->drawLine(rect.topRight(), rect.bottomRight());
  painter->drawLine(rect.bottomLeft(), rect.bottomRight());
  painter->setFont(font.isValid() ? font.value<QFont>() : this->font());
  painter->setPen(foreground.isValid() ? foreground.value<QBrush>().color() : palette().buttonText().color());
  const QRect textRect = rect.adjusted(kTextMargin, 0, -kTextMargin, 0);
  const QString text = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
  painter->drawText(textRect, int(defaultAlignment()),
                    painter->fontMetrics().elidedText(text, Qt::ElideRight, textRect.width()));
  painter->restore();
}

void GridHeader::mousePressEvent(QMouseEvent* event) {
  userActing_ = true;
  QHeaderView::mousePressEvent(event);
}

void GridHeader::mouseReleaseEvent(QMouseEvent* event) {
  QHeaderView::mouseReleaseEvent(event);
  userActing_ = false;
}

void GridHeader::mouseDoubleClickEvent(QMouseEvent* event) {
  userActing_ = true;
  QHeaderView::mouseDoubleClickEvent(event);
  userActing_ = false;
}

}  // namespace mercalis
