#include <QApplication>
#include <QFileInfo>
#include <QProgressDialog>

#include "platform/Error.h"
#include "platform/dataset/DataSet.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridExport.h"
#include "platform/widgets/BusyCursor.h"

namespace mercalis {

namespace {

const QString kSpreadsheetFilter = QStringLiteral("Planilha Excel (*.xlsx)");
const QString kCsvFilter = QStringLiteral("CSV separado por ponto e vírgula (*.csv)");
constexpr int kProgressFrom = 20'000;  // rows from which the export shows its progress

// The format named by the file's suffix, else by the filter chosen; the suffix is added then.
ExportFormat formatFor(QString& path, const QString& filter) {
  // A known suffix wins over the filter, in upper or lower case: lista.CSV is written as CSV.
  // Another suffix is kept and extended, so lista.v2 with the spreadsheet filter becomes
  // lista.v2.xlsx.
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == QLatin1String("csv")) return ExportFormat::Csv;
  if (suffix == QLatin1String("xlsx")) return ExportFormat::Xlsx;
  const bool csv = filter == kCsvFilter;
  path += csv ? QStringLiteral(".csv") : QStringLiteral(".xlsx");
  return csv ? ExportFormat::Csv : ExportFormat::Xlsx;
}

}  // namespace

void exportGridInteractively(DataGrid& grid) {
  QString filter;
  QString path = Dialogs::saveFileName(QStringLiteral("Exportar lista"), kSpreadsheetFilter + QStringLiteral(";;") + kCsvFilter, &filter);
  if (path.isEmpty()) return;
  const ExportFormat format = formatFor(path, filter);
  if (grid.dataSet()) grid.dataSet()->loadAllRows();  // the file holds the whole list
  const int total = grid.dataSet() ? grid.dataSet()->RecordCount() : 0;

  // Modal, so that nothing sorts or reloads the list while its rows are written.
  std::unique_ptr<QProgressDialog> shown;
  if (total >= kProgressFrom) {
    shown = std::make_unique<QProgressDialog>(QStringLiteral("Exportando %1 linhas...").arg(total), QStringLiteral("Cancelar"), 0, total,
                                              grid.window());
    shown->setWindowModality(Qt::ApplicationModal);
    shown->setMinimumDuration(0);
  }
  const ExportProgress progress = [&shown](int written, int) {
    if (!shown) return true;
    shown->setValue(written);
    QApplication::processEvents();
    return !shown->wasCanceled();
  };
  try {
    BusyCursor busy;
    const bool finished = format == ExportFormat::Csv ? exportCsv(grid, path, progress) : exportXlsx(grid, path, progress);
    shown.reset();
    if (!finished) {
      Dialogs::information(QStringLiteral("Exportação cancelada."));
      return;
    }
  } catch (const std::exception& e) {
    shown.reset();
    Dialogs::error(messageOf(e));
    return;
  }
  Dialogs::information(QStringLiteral("%1 linhas exportadas para %2").arg(total).arg(path));
}

}  // namespace mercalis
