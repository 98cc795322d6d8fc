#pragma once
// Export of a grid's list to a file: the visible columns in the order and with the titles shown,
// the rows in the dataset's current order (sorted, filtered, searched).
#include <QString>
#include <functional>
#include <vector>

namespace mercalis {

class DataGrid;
class Field;

struct ExportColumn {
  QString title;
  const Field* field;
};

enum class ExportFormat { Csv, Xlsx };

// Told the rows written so far every kExportProgressEvery rows; answers false to stop the export.
using ExportProgress = std::function<bool(int written, int total)>;
constexpr int kExportProgressEvery = 2000;

std::vector<ExportColumn> exportColumns(const DataGrid& grid);

// Semicolon-separated UTF-8 with a byte-order mark, values as the grid shows them (decimal
// comma), CRLF lines: what a spreadsheet in a Brazilian locale opens as columns and numbers.
// Codes (CST, NCM, CEST) keep their leading zeros in the .xlsx only: a spreadsheet reads "01"
// in a CSV as the number 1.
// Each returns false when stopped (the file is then removed); raises Error on a write failure,
// naming the file and why it could not be written.
bool exportCsv(const DataGrid& grid, const QString& path, const ExportProgress& progress = {});
// An .xlsx workbook written row by row in constant memory: numbers and dates as typed cells
// with their display formats, texts as texts.
bool exportXlsx(const DataGrid& grid, const QString& path, const ExportProgress& progress = {});

// One CSV value: quoted when it holds the separator, a quote or a line break.
QString csvValue(const QString& text);
// A text cell as the CSV carries it: one that a spreadsheet would read as a formula (its first
// character =, +, -, @, a tab or a carriage return) gets a leading apostrophe, so it opens as
// the text it is. The .xlsx keeps every text exactly: its cells are typed.
QString csvTextCell(const QString& text);

// The grid's command (context menu, Ctrl+E): the save dialog, the export with the hourglass and
// a progress display for long lists, and the outcome in a box.
void exportGridInteractively(DataGrid& grid);

}  // namespace mercalis
