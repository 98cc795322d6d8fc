// The NORMAL price table of a demo catalogue of MERCALIS_BENCH_PRODUCTS products (default
// 300,000; embedded engine), prepared by the report engine and exported to PDF, against the same
// pages (footers included) drawn straight onto a QPdfWriter with plain drawText and drawLine
// calls, a font set for every text, and against the same drawing that sets a font only when it
// changes, rounds alternated; and the engine's memory for half and all of the rows.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "Alternation.h"
#include "BenchMain.h"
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


// Resident memory of the process, in bytes.
double residentBytes() {
  // Finds the VmRSS line of the kernel's status text. Cutting the 6 characters of the label leaves
  // a padded number and its unit, so "VmRSS:   51200 kB" gives 51200, times 1024 = 52,428,800. An
  // unreadable file or a missing line gives 0.
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() * 1024;
  return 0;
}

// The demo catalogue and the NORMAL table's rows, read once.
struct Table {
  // Members are destroyed in reverse order, so the query, transaction and connection go before the
  // folder holding their database files is removed.
  QTemporaryDir folder;
  TKestIBDatabase database{QStringLiteral("AIBZEL")};
  TKestIBTransaction transaction{&database};
  TKestIBQuery rows{QStringLiteral("Qry_Itens")};
  report::ReportTemplate layout = normalLayout();

  Table() {
    dbinit::Options options;
    options.folder = folder.path() + QStringLiteral("/zel");
    options.demo = true;
    options.products = bench::benchProducts();
    options.branchesOnly = true;
    const dbinit::Result result = dbinit::createDatabaseSet(options);
    database.setDatabaseName(result.branchDatabases[size_t(BranchId::Dorval)]);
    database.Params() = {QStringLiteral("user_name=SYSDBA")};
    database.Open();
    rows.Database = &database;
    rows.Transaction = &transaction;
    rows.SQL().setText(salesTableSql(QStringLiteral("NORMAL"), QStringLiteral("M")));
    rows.Open();
    // Changes the layout in place. Both the report engine and drawPlain read this one layout,
    // which is what makes their page counts comparable.
    applyPriceTableSetup(layout, priceTableSetup(QStringLiteral("NORMAL"), true));
  }
  QString pdf(const char* name) const { return folder.filePath(QLatin1String(name)); }
};

// Released before main returns, while the embedded engine still runs.
std::unique_ptr<Table> shared;

// Built on the first call, which the benchmarks make before their timed loops, so creating the
// database is not measured.
Table& table() {
  if (!shared) shared = std::make_unique<Table>();
  return *shared;
}

// The same pages with no engine: every band's texts (page numbers and the printing time of the
// foot included), rules and frames at the same places in the same fonts, one drawText or
// drawLine each, straight onto a QPdfWriter; with fontsWhenChanged a font is set only when it
// differs from the last one.
int drawPlain(const Table& t, const QString& path, bool fontsWhenChanged) {
  QPdfWriter writer(path);
  writer.setResolution(600);
  writer.setPageSize(QPageSize(t.layout.page.paperMm, QPageSize::Millimeter));
  writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
  QPainter painter(&writer);
  const double dots = writer.logicalDpiX() / 25.4;
  const double padding = 0.2 * dots;
  const QString printedAt = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
  const DataSet& data = t.rows;
  int pages = 1;
  std::optional<QFont> lastFont;
  const auto rect = [&](const QRectF& mm, double left, double top) {
    return QRectF((left + mm.x()) * dots, (top + mm.y()) * dots, mm.width() * dots, mm.height() * dots);
  };
  // Each band's fields, found once.
  std::map<const report::Band*, std::vector<const Field*>> bandFields;
  for (const report::Band* band : {&t.layout.pageHeader, &t.layout.groupHeader, &t.layout.masterData,
                                   &t.layout.summary, &t.layout.pageFooter})
    for (const report::TextItem& item : band->texts)
      bandFields[band].push_back(item.source == report::TextSource::Field ? data.FindField(item.field) : nullptr);
  const auto drawBand = [&](const report::Band& band, double top, int row) {
    const double left = t.layout.page.leftMm;
    const std::vector<const Field*>& fields = bandFields[&band];
    for (const report::LineItem& line : band.lines) {
      painter.setPen(QPen(Qt::black, line.widthMm * dots));
      painter.drawLine(QPointF((left + line.from.x()) * dots, (top + line.from.y()) * dots),
                       QPointF((left + line.to.x()) * dots, (top + line.to.y()) * dots));
    }
    for (size_t i = 0; i < band.texts.size(); ++i) {
      const report::TextItem& item = band.texts[i];
      if (!item.visible) continue;
      const QRectF r = rect(item.rect, left, top);
      if (item.frame.left || item.frame.top || item.frame.right || item.frame.bottom) {
        painter.setPen(QPen(Qt::black, 0.2 * dots));
        if (item.frame.left) painter.drawLine(r.topLeft(), r.bottomLeft());
        if (item.frame.top) painter.drawLine(r.topLeft(), r.topRight());
        if (item.frame.right) painter.drawLine(r.topRight(), r.bottomRight());
        if (item.frame.bottom) painter.drawLine(r.bottomLeft(), r.bottomRight());
      }
      QString text;
      switch (item.source) {
        case report::TextSource::Literal: text = item.text; break;
        case report::TextSource::Field:
          if (fields[i] && row >= 0) text = report::fieldText(*fields[i], row, item.format);
          break;
        case report::TextSource::PageNumber: text = item.text + QString::number(pages); break;
        case report::TextSource::PrintDateTime: text = printedAt; break;
      }
      if (text.isEmpty()) continue;
      QFont font = item.font;
      font.setUnderline(item.underline || (item.underlineWhen && row >= 0 && item.underlineWhen(data, row)));
      if (!fontsWhenChanged || lastFont != font) {
        painter.setFont(font);
        lastFont = font;
      }
      painter.setPen(Qt::black);
      painter.drawText(r.adjusted(padding, 0, -padding, 0), int(item.alignment) | Qt::TextSingleLine | Qt::TextDontClip,
                       text);
    }
  };
  const report::PageSetup& page = t.layout.page;
  const double footerTop = page.topMm + page.printableMm().height() - t.layout.pageFooter.heightMm;
  const Field* classe = t.layout.groupField.isEmpty() ? nullptr : data.FindField(t.layout.groupField);
  double top = page.topMm;
  const auto startPage = [&] {
    top = page.topMm;
    if (t.layout.pageHeader.present()) {
      drawBand(t.layout.pageHeader, top, -1);
      top += t.layout.pageHeader.heightMm;
    }
  };
  const auto endPage = [&] {
    if (t.layout.pageFooter.present()) drawBand(t.layout.pageFooter, footerTop, -1);
  };
  const auto breakPage = [&] {
    endPage();
    writer.newPage();
    ++pages;
    startPage();
  };
  startPage();
  QString group;
  const double detail = t.layout.masterData.heightMm;
  for (int record = 0; record < data.RecordCount(); ++record) {
    const int row = data.rowAt(record);
    if (classe && (record == 0 || classe->stringAt(row) != group)) {
      group = classe->stringAt(row);
      if (top + t.layout.groupHeader.heightMm + detail > footerTop) breakPage();
      drawBand(t.layout.groupHeader, top, row);
      top += t.layout.groupHeader.heightMm;
    }
    if (top + detail > footerTop) breakPage();
    drawBand(t.layout.masterData, top, row);
    top += detail;
  }
  if (t.layout.summary.present()) {
    if (top + t.layout.summary.heightMm > footerTop) breakPage();
    drawBand(t.layout.summary, top, -1);
  }
  endPage();
  return pages;
}

// Every row prepared by the report engine and exported to PDF, against the plain drawings of the
// same pages, rounds alternated.
void BM_PriceTablePdf(benchmark::State& state) {
  Table& t = table();
  bench::Alternation rounds("report", {"plain_drawing", "plain_drawing_fonts_when_changed"});
  int pages = 0, plainPages = 0, leanPages = 0;
  for (auto _ : state) {
    state.SetIterationTime(rounds.round(
        [&] {
          const std::unique_ptr<report::PreparedReport> report = report::PreparedReport::prepare(t.layout, t.rows);
          report::exportPdf(*report, t.pdf("report.pdf"));
          pages = report->pageCount();
        },
        {[&] { plainPages = drawPlain(t, t.pdf("plain.pdf"), false); },
         [&] { leanPages = drawPlain(t, t.pdf("lean.pdf"), true); }}));
  }
  if (pages != plainPages || pages != leanPages) state.SkipWithError("a plain drawing made another page count");
  state.counters["rows"] = t.rows.RecordCount();
  state.counters["pages"] = pages;
  rounds.report(state);
}

// The engine's memory, prepared over the first `state.range(0)` per cent of the rows.
void BM_ReportMemory(benchmark::State& state) {
  Table& t = table();
  // 300,000 rows at 50 per cent give 150,000; a fraction is dropped. Counted before the filter is
  // switched on.
  const int limit = int(int64_t(t.rows.RecordCount()) * state.range(0) / 100);
  // The limit is captured by value because the filter stays set on the shared query after this
  // function returns.
  t.rows.setFilter([limit](const DataSet&, int row) { return row < limit; });
  t.rows.setFiltered(true);
  double reportBytes = 0, growth = 0;
  int pages = 0;
  for (auto _ : state) {
    const double before = residentBytes();
    const std::unique_ptr<report::PreparedReport> report = report::PreparedReport::prepare(t.layout, t.rows);
    report::exportPdf(*report, t.pdf("report.pdf"));
    // Measured while the report is still alive, so the growth includes its prepared pages.
    growth = residentBytes() - before;
    pages = report->pageCount();
    reportBytes = double(report->memoryUsage());
  }
  // The table is shared, so the next run must find all its rows again.
  t.rows.setFiltered(false);
  state.counters["rows"] = limit;
  state.counters["pages"] = pages;
  state.counters["report_bytes_per_page"] = reportBytes / std::max(1, pages);
  state.counters["rss_growth_MB"] = growth / 1e6;
}

BENCHMARK(BM_PriceTablePdf)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(4);
BENCHMARK(BM_ReportMemory)->Arg(50)->Arg(100)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace mercalis

int main(int argc, char** argv) {
  const auto lockFolder = mercalis::test::useOwnEngineLockFolder();
  // QApplication reads the platform when it is built, so the default is set first; a value already
  // in the environment is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The table goes here explicitly, ahead of the application and the lock folder object, which
  // last until main returns.
  mercalis::shared.reset();
  return 0;
}
