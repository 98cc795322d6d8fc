/*
 * Picks the columns an export writes and shapes text values for its CSV form.
 */
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridExport.h"

namespace mercalis {

std::vector<ExportColumn> exportColumns(const DataGrid& grid) {
  std::vector<ExportColumn> columns;
  for (int column : grid.columnOrder()) {
    const Field* field = grid.columnField(column);
    // A column whose field the dataset lacks is left out, although the grid shows it with empty
    // cells.
    if (field && !grid.isColumnHidden(column)) columns.push_back({grid.columnTitle(column), field});
  }
  return columns;
}

QString csvValue(const QString& text) {
  const bool quoted = text.contains(QLatin1Char(';')) || text.contains(QLatin1Char('"')) ||
                      text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
  if (!quoted) return text;
  QString escaped = text;
  escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  // Inner quotes are doubled before the outer ones go on: a"b becomes "a""b".
  return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QString csvTextCell(const QString& text) {
  // front() needs at least one character.
  if (text.isEmpty()) return text;
  switch (text.front().unicode()) {
    case '=':
    case '+':
    case '-':
    case '@':
    case '\t':
    case '\r':
      return QLatin1Char('\'') + text;
    default:
      return text;
  }
}

}  // namespace mercalis
