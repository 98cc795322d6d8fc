#pragma once
#include <QString>

class QWidget;

namespace mercalis {

class DataGrid;

// The column chooser of a grid: lists the grid's columns as the user sees them (field names,
// or title captions when useFieldNames is false), ticked when shown; each tick shows or hides
// its column, and on close every column's choice is recorded.
//
// Record: QSettings(organization "ZEL", application "Config"), key
//   "Grids/ShowGridColumns.<owner>.<grid>/<FIELD>" = "1" (shown) or "0" (hidden),
// which on Windows is HKEY_CURRENT_USER\Software\ZEL\Config\Grids\ShowGridColumns.<owner>.<grid>.
// The record is written only: a grid always starts with the columns its screen declares.
void ChooseGridColumns(DataGrid& grid, bool useFieldNames);

// The screen that owns a widget: the nearest ancestor named like a form ("Form..." or "Frm...",
// a form's object name being its class name without the leading T); else the top-level window.
QString OwnerFormName(const QWidget& widget);

// "Grids/ShowGridColumns.<owner>.<grid>"
QString ShowGridColumnsGroup(const DataGrid& grid);

}  // namespace mercalis
