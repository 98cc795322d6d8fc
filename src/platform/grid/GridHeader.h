#pragma once
#include <QHeaderView>

namespace mercalis {

// The title row of a DataGrid: movable, resizable, clickable sections; a section whose column
// sets a title colour or font is drawn flat in exactly those colours.
class GridHeader : public QHeaderView {
  Q_OBJECT

 public:
  explicit GridHeader(QWidget* parent = nullptr);

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};

}  // namespace mercalis
