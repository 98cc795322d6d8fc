#pragma once
#include <QHeaderView>

namespace mercalis {

// The title row of a DataGrid: movable, resizable, clickable sections; a section whose column
// sets a title colour or font is drawn flat in exactly those colours.
class GridHeader : public QHeaderView {
  Q_OBJECT

 public:
  static constexpr int kTextMargin = 3;  // left and right of the text
  explicit GridHeader(QWidget* parent = nullptr);
  // True while the user's mouse works the titles (a drag of a title's edge, a double click on
  // it): the sizes that change then are the user's own.
  bool userIsActing() const { return userActing_; }

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  bool userActing_ = false;
};

}  // namespace mercalis
