// Export of the main list of a head office of MERCALIS_BENCH_PRODUCTS products (default 300,000;
// every column the grid shows, rows in the grid's order), rounds alternated:
//  - BM_ExportCsv against writing the same cells' texts with plain fwrite;
//  - BM_ExportXlsx against a plain loop over libxlsxwriter in constant-memory mode writing the
//    same cells with the same types and formats from values prepared beforehand (the floor),
//    and against plain fwrite of the cells' texts (a second line: not the same work);
//  - BM_ExportOverLink: the CSV export of the list just opened (its OBS texts not read yet)
//    through the test server over a 10 ms round trip, against the same export embedded.
// The resident memory's growth while each export runs.
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Alternation.h"
#include "ScreenBench.h"
#include "ServerDemo.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridExport.h"
#include "relay/LinkRelay.h"
#include "screens/main/ProductFields.h"
#include "screens/main/ProductGridColumns.h"

namespace mercalis {
namespace {

using namespace std::chrono_literals;

// The database set and the screen opened on it, once for every benchmark.
std::unique_ptr<bench::ScreenSession> session;
bench::ScreenSession& theSession() { return bench::headOfficeSession(session, bench::benchProducts()); }
std::unique_ptr<bench::ServerSet> serverSet;

long residentKiB() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLong();
  return 0;
}

// Each visible cell's text as UTF-8, ';' between them, with plain fwrite.
void plainWrite(const DataGrid& grid, const QString& path) {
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
}

// The cells of the export as a plain program holds them before writing: per column its kind
// and number format, per cell a number, a date and time or a UTF-8 text.
struct PreparedSheet {
  enum class Kind { Number, Boolean, DateTime, Text };
  struct Column {
    std::string title, format;
    Kind kind;
    std::vector<char> isNull;
    std::vector<double> numbers;
    std::vector<lxw_datetime> moments;
    std::vector<uint32_t> textAt;  // offsets into texts, each text ends in a NUL
    std::string texts;
  };
  std::vector<Column> columns;
  int rows = 0;

  explicit PreparedSheet(const DataGrid& grid) {
    const DataSet& data = *grid.dataSet();
    rows = data.RecordCount();
    for (const ExportColumn& e : exportColumns(grid)) {
      const Field& f = *e.field;
      Column c;
      c.title = e.title.toStdString();
      switch (f.DataType()) {
        case FieldType::SmallInt:
        case FieldType::Integer:
        case FieldType::LargeInt:
        case FieldType::Float:
        case FieldType::Currency: c.kind = Kind::Number; c.format = f.DisplayFormat().toStdString(); break;
        case FieldType::Boolean: c.kind = Kind::Boolean; break;
        case FieldType::Date: c.kind = Kind::DateTime; c.format = "dd/mm/yyyy"; break;
        case FieldType::Time: c.kind = Kind::DateTime; c.format = "hh:mm:ss"; break;
        case FieldType::DateTime: c.kind = Kind::DateTime; c.format = "dd/mm/yyyy hh:mm:ss"; break;
        default: c.kind = Kind::Text; break;
      }
      for (int record = 0; record < rows; ++record) {
        const int row = data.rowAt(record);
        c.isNull.push_back(f.isNullAt(row));
        if (f.isNullAt(row)) continue;
        if (c.kind == Kind::Number || c.kind == Kind::Boolean) {
          c.numbers.push_back(f.DataType() == FieldType::Float || f.DataType() == FieldType::Currency
                                  ? f.floatAt(row) : double(f.integerAt(row)));
        } else if (c.kind == Kind::DateTime) {
          const QDateTime when = f.DataType() == FieldType::Time ? QDateTime(QDate(), f.valueAt(row).toTime())
                                                                : f.valueAt(row).toDateTime();
          lxw_datetime m = {};
          if (f.DataType() != FieldType::Time) {
            m.year = when.date().year();
            m.month = when.date().month();
            m.day = when.date().day();
          }
          if (f.DataType() != FieldType::Date) {
            m.hour = when.time().hour();
            m.min = when.time().minute();
            m.sec = when.time().second() + when.time().msec() / 1000.0;
          }
          c.moments.push_back(m);
        } else {
          c.textAt.push_back(uint32_t(c.texts.size()));
          c.texts += f.displayTextAt(row).left(32767).toStdString();
          c.texts.push_back('\0');
        }
      }
      columns.push_back(std::move(c));
    }
  }

  // The floor: the same cells through libxlsxwriter in constant-memory mode.
  void write(const QString& path) const {
    lxw_workbook_options options = {};
    options.constant_memory = LXW_TRUE;
    lxw_workbook* book = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Lista");
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    std::vector<lxw_format*> formats;
    for (const Column& c : columns) {
      lxw_format* format = nullptr;
      if (!c.format.empty()) {
        format = workbook_add_format(book);
        format_set_num_format(format, c.format.c_str());
      }
      formats.push_back(format);
    }
    for (lxw_col_t c = 0; c < columns.size(); ++c) worksheet_write_string(sheet, 0, c, columns[c].title.c_str(), bold);
    std::vector<size_t> next(columns.size(), 0);
    for (int r = 0; r < rows; ++r) {
      for (lxw_col_t c = 0; c < columns.size(); ++c) {
        const Column& col = columns[c];
        if (col.isNull[size_t(r)]) continue;
        const size_t i = next[c]++;
        switch (col.kind) {
          case Kind::Number: worksheet_write_number(sheet, lxw_row_t(r + 1), c, col.numbers[i], formats[c]); break;
          case Kind::Boolean: worksheet_write_boolean(sheet, lxw_row_t(r + 1), c, col.numbers[i] != 0, nullptr); break;
          case Kind::DateTime:
            worksheet_write_datetime(sheet, lxw_row_t(r + 1), c, const_cast<lxw_datetime*>(&col.moments[i]), formats[c]);
            break;
          case Kind::Text:
            worksheet_write_string(sheet, lxw_row_t(r + 1), c, col.texts.data() + col.textAt[i], nullptr);
            break;
        }
      }
    }
    workbook_close(book);
  }
};

// Times the export in rounds against its floors; the peak growth of the resident memory.
template <typename Export>
void measureExport(benchmark::State& state, const char* suffix, Export exportTo, bench::Alternation& rounds,
                   const std::vector<std::function<void(const QString&)>>& floors) {
  bench::ScreenSession& s = theSession();
  if (!s.screen || !s.screen->Qry_Produtos.Active()) return state.SkipWithError("the list did not load");
  const DataGrid& grid = *s.screen->Grade;
  s.screen->Qry_Produtos.readAllDeferred();  // the texts the export reads are here for both
  QTemporaryDir folder;
  long growthKiB = 0;
  std::vector<std::function<void()>> floorRuns;
  for (size_t i = 0; i < floors.size(); ++i)
    floorRuns.push_back([&, i] { floors[i](folder.filePath(QStringLiteral("floor%1.%2").arg(i).arg(suffix))); });
  for (auto _ : state) {
    state.SetIterationTime(rounds.round(
        [&] {
          const long before = residentKiB();
          long peak = before;
          exportTo(grid, folder.filePath(QStringLiteral("lista.") + QLatin1String(suffix)), [&](int, int) {
            peak = std::max(peak, residentKiB());
            return true;
          });
          growthKiB = std::max(growthKiB, peak - before);
        },
        floorRuns));
  }
  state.counters["rows"] = grid.dataSet()->RecordCount();
  rounds.report(state);
  state.counters["rss_growth_MiB"] = double(growthKiB) / 1024.0;
}

void BM_ExportCsv(benchmark::State& state) {
  const DataGrid* grid = theSession().screen ? theSession().screen->Grade : nullptr;
  bench::Alternation rounds("export", {"fwrite"});
  measureExport(state, "csv", &exportCsv, rounds, {[&](const QString& path) { plainWrite(*grid, path); }});
}

void BM_ExportXlsx(benchmark::State& state) {
  const DataGrid* grid = theSession().screen ? theSession().screen->Grade : nullptr;
  if (!grid) return state.SkipWithError("the list did not load");
  theSession().screen->Qry_Produtos.readAllDeferred();
  const PreparedSheet cells(*grid);
  bench::Alternation rounds("export", {"libxlsxwriter", "fwrite"});
  measureExport(state, "xlsx", &exportXlsx, rounds,
                {[&](const QString& path) { cells.write(path); }, [&](const QString& path) { plainWrite(*grid, path); }});
}

// The main list's grid over a list query of its own.
struct ListGrid {
  bench::ProductList list;
  DataGrid grid;
  ListGrid(const QString& connection, const QString& password) : list(connection, password) {
    defineProductFields(list.query);
    grid.setColumns(productGridColumns());
    grid.setDataSet(&list.query);
  }
  ~ListGrid() { grid.setDataSet(nullptr); }
};

void BM_ExportOverLink(benchmark::State& state) {
  bench::ServerSet* set = bench::demoOnServer(serverSet);
  if (!set) return state.SkipWithError("no test server (MERCALIS_TEST_SERVER, MERCALIS_TEST_SYSDBA_PASSWORD)");
  relay::LinkRelay link(set->server.toStdString(), 3050, relay::LinkOptions{5000us, 0});
  ListGrid overLink(QStringLiteral("127.0.0.1/%1:%2").arg(link.port()).arg(set->path), set->password);
  ListGrid embedded(theSession().headOffice(), QString());
  QTemporaryDir folder;
  bench::Alternation rounds("export_over_10ms_link", {"embedded_export"});
  int texts = 0;
  for (auto _ : state) {
    overLink.list.open();
    embedded.list.open();
    texts = overLink.list.query.unreadCount();
    state.SetIterationTime(rounds.round([&] { exportCsv(overLink.grid, folder.filePath(QStringLiteral("link.csv"))); },
                                        {[&] { exportCsv(embedded.grid, folder.filePath(QStringLiteral("local.csv"))); }}));
  }
  state.counters["rows"] = overLink.list.query.RecordCount();
  state.counters["texts"] = texts;
  rounds.report(state);
}

BENCHMARK(BM_ExportCsv)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_ExportXlsx)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_ExportOverLink)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace mercalis

int main(int argc, char** argv) {
  return mercalis::bench::runScreenBenchmarks(argc, argv, [] {
    mercalis::session.reset();
    mercalis::serverSet.reset();
  });
}
