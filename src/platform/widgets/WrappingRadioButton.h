#pragma once
#include <QRadioButton>

namespace mercalis {

// A radio button whose text wraps onto as many lines as the width it is given needs, so a long
// item (a tax-table text of two hundred characters) never makes its window wider than a screen.
// Its text stays whole: the text() of the item, and a click anywhere on it chooses it.
class WrappingRadioButton : public QRadioButton {
  Q_OBJECT

 public:
  explicit WrappingRadioButton(const QString& text, QWidget* parent = nullptr);

  // The text on lines of at most kPreferredWidth pixels. Also the least size: a tab page or a
  // stacked page asks no height for a width, and would take the height of one word a line.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

  static constexpr int kPreferredWidth = 560;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool hitButton(const QPoint& position) const override { return rect().contains(position); }

 private:
  int indicatorRoom() const;  // the indicator and the space after it
  QRect textRect(int width) const;
};

}  // namespace mercalis
