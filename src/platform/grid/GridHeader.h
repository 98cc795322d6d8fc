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

  // The column the rows are sorted by, marked on its title with an arrow: up ascending, down
  // descending. Section -1: no mark.
  void setSortMark(int section, Qt::SortOrder order);
  int sortMarkSection() const { return sortSection_; }
  Qt::SortOrder sortMarkOrder() const { return sortOrder_; }
  int sortMarkWidth() const;  // the room the arrow takes at the title's right end

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void paintSortMark(QPainter* painter, const QRect& rect, const QColor& color) const;

  bool userActing_ = false;
  int sortSection_ = -1;
  Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};

}  // namespace mercalis
