/*
 * Writes a grid's export columns as semicolon-separated UTF-8 text: a title line, then one line
 * for each record. Each line is built as a QString, then converted and gathered in a byte buffer
 * that goes to the ExportFile in large pieces. A write failure leaves as the Error that ExportFile
 * raises, while a progress callback that answers false deletes the file and makes the result
 * false.
 */
#include "platform/dataset/DataSet.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridExport.h"
#include "platform/grid/GridExportFile.h"

namespace mercalis {

namespace {

constexpr qsizetype kFlushAt = 1 << 20;  // bytes gathered before a write

}  // namespace

bool exportCsv(const DataGrid& grid, const QString& path, const ExportProgress& progress) {
  const std::vector<ExportColumn> columns = exportColumns(grid);
  const DataSet* data = grid.dataSet();
  const int total = data ? data->RecordCount() : 0;
  ExportFile file(path);

  // The UTF-8 byte order mark must come before the titles: spreadsheet programs recognise the
  // encoding by it.
  QByteArray buffer("\xEF\xBB\xBF");
  QString line;
  const auto appendLine = [&](const auto& valueOf) {
    line.clear();
    for (size_t c = 0; c < columns.size(); ++c) {
      if (c) line += QLatin1Char(';');
      line += csvValue(valueOf(columns[c]));
    }
    line += QStringLiteral("\r\n");
    buffer += line.toUtf8();
  };
  appendLine([](const ExportColumn& column) { return column.title; });
  for (int record = 0; record < total; ++record) {
    const int row = data->rowAt(record);
    appendLine([row](const ExportColumn& column) {
      const QString text = column.field->displayTextAt(row);
      return column.field->isText() ? csvTextCell(text) : text;
    });
    if (buffer.size() >= kFlushAt) {
      file.write(buffer);
      buffer.clear();
    }
    if (progress && (record + 1) % kExportProgressEvery == 0 && !progress(record + 1, total)) {
      file.remove();
      return false;
    }
  }
  // Sends what stayed below kFlushAt; for a short list this is the only write.
  file.write(buffer);
  file.close();
  return true;
}

}  // namespace mercalis
