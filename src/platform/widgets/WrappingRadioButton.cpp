/*
 * Wraps a radio button's text by measuring and painting it here, while the style still draws the
 * indicator. textRect() measures the text for a width, and heightForWidth() and sizeHint() build
 * on it. Measuring and painting share kTextFlags and the same room beside the indicator, so the
 * lines break alike in both.
 */
#include "platform/widgets/WrappingRadioButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>
#include <algorithm>

namespace mercalis {

namespace {

constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

}  // namespace

WrappingRadioButton::WrappingRadioButton(const QString& text, QWidget* parent) : QRadioButton(text, parent) {
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

int WrappingRadioButton::indicatorRoom() const {
  return style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, this) +
         style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, this);
}

QRect WrappingRadioButton::textRect(int width) const {
  const int room = std::max(1, width - indicatorRoom());
  return fontMetrics().boundingRect(QRect(0, 0, room, 100000), kTextFlags, text());
}

int WrappingRadioButton::heightForWidth(int width) const {
  const int indicator = style()->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight, nullptr, this);
  return std::max(indicator, textRect(width).height()) + 2;
}

QSize WrappingRadioButton::sizeHint() const {
  const int single = fontMetrics().horizontalAdvance(text()) + indicatorRoom() + 2;
  // A text that fits on one line within 560 pixels keeps its own width; a longer one gets 560 and
  // the height of its wrapped lines.
  const int width = std::min(single, kPreferredWidth);
  return {width, heightForWidth(width)};
}

void WrappingRadioButton::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  option.text.clear();  // the style draws the indicator and the focus; the text is drawn wrapped
  const int indicator = style()->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight, nullptr, this);
  // The style centres the indicator in the option's rectangle, so the rectangle is cut to about
  // one line; at full height the indicator would sit beside the middle of a wrapped text.
  option.rect.setHeight(std::max(indicator, fontMetrics().height()));
  painter.drawControl(QStyle::CE_RadioButton, option);
  const QRect text(indicatorRoom(), 1, width() - indicatorRoom(), height() - 1);
  painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  painter.drawText(text, kTextFlags, this->text());
}

}  // namespace mercalis
