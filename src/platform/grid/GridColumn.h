#pragma once
#include <QColor>
#include <QFont>
#include <QString>
#include <optional>

namespace mercalis {

// One column of a DataGrid, as a screen declares it: which field it shows and how its title
// looks. Columns are independent of the dataset's field order; a field the dataset lacks
// shows empty cells.
struct GridColumn {
  QString fieldName;
  QString title;                    // empty: the field's display label
  int width = -1;                   // pixels; -1: the grid's default width
  bool visible = true;
  Qt::Alignment alignment = {};     // empty: numbers to the right, the rest to the left
  QColor titleColor;                // title background; invalid: the header's own
  QColor titleFontColor;            // invalid: the header's own
  std::optional<QFont> titleFont;   // empty: the header's own

  GridColumn() = default;
  GridColumn(QString field, QString caption = {}, int pixels = -1)
      : fieldName(std::move(field)), title(std::move(caption)), width(pixels) {}
};

}  // namespace mercalis
