// The NORMAL price table of the 300,000-product demo catalogue (embedded engine), prepared by the
// report engine and exported to PDF, against the same rows drawn straight onto a QPdfWriter with
// plain drawText calls in the same run; and the engine's memory for half and all of the rows.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <chrono>
#include <memory>

#include "data/TKestIBDatabase.h"
#include "data/TKestIBQuery.h"
#include "data/TKestIBTransaction.h"
#include "dbinit/DbInit.h"
#include "fixtures/EngineLockFolder.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/ReportFormat.h"
#include "platform/report/ReportPainter.h"
#include "screens/promotions/PriceTable.h"
#include "screens/promotions/PriceTableReports.h"

namespace mercalis {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kProducts = 300000;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Resident memory of the process, in bytes.
double residentBytes() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() * 1024;
  return 0;
}

// The demo catalogue and the NORMAL table's rows, read once.
struct Table {
  QTemporaryDir folder;
  TKestIBDatabase database{QStringLiteral("AIBZEL")};
  TKestIBTransaction transaction{&database};
  TKestIBQuery rows{QStringLiteral("Qry_Itens")};
  report::ReportTemplate layout = normalLayout();
  double baselineSeconds = 0;  // the plain drawing of every row
  int baselinePages = 0;

  Table() {
    dbinit::Options options;
    options.folder = folder.path() + QStringLiteral("/zel");
    options.demo = true;
    options.products = kProducts;
    options.branchesOnly = true;
    const dbinit::Result result = dbinit::createDatabaseSet(options);
    database.setDatabaseName(result.branchDatabases[size_t(BranchId::Dorval)]);
    database.Params() = {QStringLiteral("user_name=SYSDBA")};
    database.Open();
    rows.Database = &database;
    rows.Transaction = &transaction;
    rows.SQL().setText(salesTableSql(QStringLiteral("NORMAL"), QStringLiteral("M")));
    rows.Open();
    applyPriceTableSetup(layout, priceTableSetup(QStringLiteral("NORMAL"), true));
  }
  QString pdf(const char* name) const { return folder.filePath(QLatin1String(name)); }
};

// Released before main returns, while the embedded engine still runs.
std::unique_ptr<Table> shared;

Table& table() {
  if (!shared) shared = std::make_unique<Table>();
  return *shared;
}

// The same texts at the same places in the same fonts, one drawText per text, no engine.
int drawPlain(const Table& t, const QString& path) {
  QPdfWriter writer(path);
  writer.setResolution(600);
  writer.setPageSize(QPageSize(t.layout.page.paperMm, QPageSize::Millimeter));
  writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
  QPainter painter(&writer);
  const double dots = writer.logicalDpiX() / 25.4;
  const auto draw = [&](const report::TextItem& item, double left, double top, const QString& text) {
    painter.setFont(item.font);
    painter.drawText(QRectF((left + item.rect.x()) * dots, (top + item.rect.y()) * dots, item.rect.width() * dots,
                            item.rect.height() * dots),
                     int(item.alignment) | Qt::TextSingleLine | Qt::TextDontClip, text);
  };
  const report::PageSetup& page = t.layout.page;
  const double footerTop = page.topMm + page.printableMm().height() - t.layout.pageFooter.heightMm;
  const DataSet& data = t.rows;
  std::vector<const Field*> fields;
  for (const report::TextItem& item : t.layout.masterData.texts) fields.push_back(data.FindField(item.field));
  const Field& classe = data.FieldByName(QStringLiteral("Classe"));
  int pages = 1;
  double top = page.topMm;
  const auto header = [&] {
    for (const report::TextItem& item : t.layout.pageHeader.texts) draw(item, page.leftMm, top, item.text);
    top += t.layout.pageHeader.heightMm;
  };
  header();
  QString group;
  for (int record = 0; record < data.RecordCount(); ++record) {
    const int row = data.rowAt(record);
    const bool newGroup = record == 0 || classe.stringAt(row) != group;
    const double need = t.layout.masterData.heightMm + (newGroup ? t.layout.groupHeader.heightMm : 0);
    if (top + need > footerTop) {
      writer.newPage();
      ++pages;
      top = page.topMm;
      header();
    }
    if (newGroup) {
      group = classe.stringAt(row);
      draw(t.layout.groupHeader.texts[0], page.leftMm, top, group);
      top += t.layout.groupHeader.heightMm;
    }
    for (size_t i = 0; i < fields.size(); ++i) {
      const report::TextItem& item = t.layout.masterData.texts[i];
      if (item.visible && fields[i]) draw(item, page.leftMm, top, report::fieldText(*fields[i], row, item.format));
    }
    top += t.layout.masterData.heightMm;
  }
  return pages;
}

void BM_PlainDrawText(benchmark::State& state) {
  Table& t = table();
  for (auto _ : state) {
    const auto start = Clock::now();
    t.baselinePages = drawPlain(t, t.pdf("plain.pdf"));
    t.baselineSeconds = seconds(Clock::now() - start);
    state.SetIterationTime(t.baselineSeconds);
  }
  state.counters["rows"] = t.rows.RecordCount();
  state.counters["pages"] = t.baselinePages;
}

// Prepared over the first `state.range(0)` per cent of the rows, then exported.
void BM_ReportPdf(benchmark::State& state) {
  Table& t = table();
  const int limit = int(int64_t(t.rows.RecordCount()) * state.range(0) / 100);
  t.rows.setFilter([limit](const DataSet&, int row) { return row < limit; });
  t.rows.setFiltered(true);
  double total = 0, reportBytes = 0, growth = 0;
  int pages = 0;
  for (auto _ : state) {
    const double before = residentBytes();
    const auto start = Clock::now();
    const std::unique_ptr<report::PreparedReport> report = report::PreparedReport::prepare(t.layout, t.rows);
    report::exportPdf(*report, t.pdf("report.pdf"));
    const double elapsed = seconds(Clock::now() - start);
    growth = residentBytes() - before;
    total += elapsed;
    pages = report->pageCount();
    reportBytes = double(report->memoryUsage());
    state.SetIterationTime(elapsed);
  }
  t.rows.setFiltered(false);
  state.counters["rows"] = limit;
  state.counters["pages"] = pages;
  state.counters["report_bytes_per_page"] = reportBytes / std::max(1, pages);
  state.counters["rss_growth_MB"] = growth / 1e6;
  if (state.range(0) == 100 && t.baselineSeconds > 0)
    state.counters["over_plain_drawText"] = total / double(state.iterations()) / t.baselineSeconds;
}

BENCHMARK(BM_PlainDrawText)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_ReportPdf)->Arg(50)->Arg(100)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace mercalis

int main(int argc, char** argv) {
  const auto lockFolder = mercalis::test::useOwnEngineLockFolder();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  mercalis::shared.reset();
  return 0;
}
