// Export of the main list of a 300,000-product head office (every column the grid shows, rows
// in the grid's order) to CSV and to .xlsx, against writing the same cells' texts with plain
// fwrite in the same run; the resident memory's growth while each export runs.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <memory>

#include "ScreenBench.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridExport.h"

namespace mercalis {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kProducts = 300000;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The database set and the screen opened on it, once for every benchmark.
std::unique_ptr<bench::ScreenSession> session;
bench::ScreenSession& theSession() { return bench::headOfficeSession(session, kProducts); }

long residentKiB() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLong();
  return 0;
}

// The baseline: each visible cell's text as UTF-8, ';' between them, with plain fwrite.
double plainWrite(const DataGrid& grid, const QString& path) {
  const auto start = Clock::now();
  std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "wb");
  const std::vector<ExportColumn> columns = exportColumns(grid);
  const DataSet& data = *grid.dataSet();
  for (int record = 0; record < data.RecordCount(); ++record) {
    const int row = data.rowAt(record);
    for (size_t c = 0; c < columns.size(); ++c) {
      if (c) std::fputc(';', file);
      const QByteArray text = columns[c].field->displayTextAt(row).toUtf8();
      std::fwrite(text.constData(), 1, size_t(text.size()), file);
    }
    std::fwrite("\r\n", 1, 2, file);
  }
  std::fclose(file);
  return seconds(Clock::now() - start);
}

template <typename Export>
void measureExport(benchmark::State& state, const char* suffix, Export exportTo) {
  bench::ScreenSession& s = theSession();
  if (!s.screen || !s.screen->Qry_Produtos.Active()) return state.SkipWithError("the list did not load");
  const DataGrid& grid = *s.screen->Grade;
  QTemporaryDir folder;
  double exportTotal = 0, plainTotal = 0;
  long growthKiB = 0;
  for (auto _ : state) {
    plainTotal += plainWrite(grid, folder.filePath(QStringLiteral("plain.txt")));
    const long before = residentKiB();
    long peak = before;
    const auto start = Clock::now();
    exportTo(grid, folder.filePath(QStringLiteral("lista.") + QLatin1String(suffix)), [&](int, int) {
      peak = std::max(peak, residentKiB());
      return true;
    });
    const double took = seconds(Clock::now() - start);
    exportTotal += took;
    growthKiB = std::max(growthKiB, peak - before);
    state.SetIterationTime(took);
  }
  state.counters["rows"] = grid.dataSet()->RecordCount();
  state.counters["plain_fwrite_s"] = plainTotal / double(state.iterations());
  state.counters["export_over_fwrite"] = exportTotal / plainTotal;  // targets: CSV <= 1.5, xlsx <= 3
  state.counters["rss_growth_MiB"] = double(growthKiB) / 1024.0;
}

void BM_ExportCsv(benchmark::State& state) { measureExport(state, "csv", &exportCsv); }
void BM_ExportXlsx(benchmark::State& state) { measureExport(state, "xlsx", &exportXlsx); }

BENCHMARK(BM_ExportCsv)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ExportXlsx)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace mercalis

int main(int argc, char** argv) {
  return mercalis::bench::runScreenBenchmarks(argc, argv, [] { mercalis::session.reset(); });
}
