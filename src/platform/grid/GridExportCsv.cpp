#include <QFile>

#include "platform/Error.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridExport.h"

namespace mercalis {

namespace {

constexpr qsizetype kFlushAt = 1 << 20;  // bytes gathered before a write

void writeOut(QFile& file, QByteArray& buffer) {
  if (file.write(buffer) != buffer.size())
    throw Error(QStringLiteral("Não foi possível gravar %1: %2").arg(file.fileName(), file.errorString()));
  buffer.clear();
}

}  // namespace

bool exportCsv(const DataGrid& grid, const QString& path, const ExportProgress& progress) {
  const std::vector<ExportColumn> columns = exportColumns(grid);
  const DataSet* data = grid.dataSet();
  const int total = data ? data->RecordCount() : 0;
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw Error(QStringLiteral("Não foi possível criar %1: %2").arg(path, file.errorString()));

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
    appendLine([row](const ExportColumn& column) { return column.field->displayTextAt(row); });
    if (buffer.size() >= kFlushAt) writeOut(file, buffer);
    if (progress && (record + 1) % kExportProgressEvery == 0 && !progress(record + 1, total)) {
      file.remove();
      return false;
    }
  }
  writeOut(file, buffer);
  if (!file.flush()) throw Error(QStringLiteral("Não foi possível gravar %1: %2").arg(path, file.errorString()));
  return true;
}

}  // namespace mercalis
