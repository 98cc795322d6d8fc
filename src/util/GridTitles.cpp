/*
 * Gives the title of each column present at the call one colour pair and a font that keeps the
 * header's family and size.
 */
#include "util/GridTitles.h"

#include <QHeaderView>

#include "platform/grid/DataGrid.h"

namespace mercalis {

void StyleGridTitles(DataGrid& grid) {
  QFont font = grid.horizontalHeader()->font();
  font.setBold(true);
  font.setItalic(false);
  font.setUnderline(false);
  font.setStrikeOut(false);
  for (int column = 0; column < grid.columnCount(); ++column)
    grid.setColumnTitleStyle(column, QColor(86, 125, 176), Qt::white, font);
}

}  // namespace mercalis
