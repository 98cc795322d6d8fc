#pragma once
#include <QColor>
#include <QFont>

namespace mercalis {

class Field;

// What a grid asks its screen before drawing one cell. The screen may change the font,
// the font colour and the background; the values start as the grid's defaults
// (black on white, the selected cell white on blue).
struct CellParams {
  const Field* field = nullptr;  // the column's field; nullptr when the dataset lacks it
  int column = -1;               // grid column (declaration order, not the visual position)
  int recNo = 0;                 // 1-based record number of the drawn row in the current view
  int row = -1;                  // physical row, for Field::...At(row)
  bool highlighted = false;      // the selected cell
  QFont font;
  QColor fontColor;
  QColor background;
};

}  // namespace mercalis
