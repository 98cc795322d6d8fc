// The main screen on a head office of 300,000 products (embedded engine, offscreen): the list
// loaded end to end by CarregarProdutos (its first screen drawn, then every row in), against an
// Open of the same statement alone in the same run; then a title-click sort and a search on that
// list, per call.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <chrono>
#include <memory>

#include "ScreenBench.h"
#include "data/TKestIBDatabase.h"
#include "data/TKestIBQuery.h"
#include "data/TKestIBTransaction.h"
#include "platform/grid/DataGrid.h"

namespace mercalis {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kProducts = 300000;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The database set and the screen opened on it, once for every benchmark.
std::unique_ptr<bench::ScreenSession> session;
bench::ScreenSession& theSession() { return bench::headOfficeSession(session, kProducts); }

// The same statement on a connection of its own, opened alone.
struct StatementAlone {
  TKestIBDatabase database{QStringLiteral("Alone")};
  TKestIBTransaction transaction{&database};
  TKestIBQuery query{QStringLiteral("Qry_Alone")};

  StatementAlone(const QString& databaseName, const QString& sql) {
    database.setDatabaseName(databaseName);
    database.Params() << QStringLiteral("user_name=SYSDBA");
    database.Open();
    query.Database = &database;
    query.Transaction = &transaction;
    query.SQL().setText(sql);
  }
  void open() {
    transaction.setActive(false);
    transaction.setActive(true);
    query.Close();
    query.Open();
  }
};

void BM_CarregarProdutos(benchmark::State& state) {
  bench::ScreenSession& s = theSession();
  if (!s.screen || !s.screen->Qry_Produtos.Active()) return state.SkipWithError("the list did not load");
  StatementAlone alone(s.headOffice(), s.screen->Qry_Produtos.SQL().Text());
  double screenTotal = 0, aloneTotal = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    alone.open();
    auto middle = Clock::now();
    s.screen->CarregarProdutos();
    QApplication::processEvents();  // the grid draws its visible rows
    while (s.screen->Qry_Produtos.loadingRows()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    auto end = Clock::now();
    aloneTotal += seconds(middle - start);
    screenTotal += seconds(end - middle);
    state.SetIterationTime(seconds(end - middle));
  }
  state.counters["rows"] = s.screen->Qry_Produtos.RecordCount();
  state.counters["open_alone_s"] = aloneTotal / double(state.iterations());
  state.counters["screen_over_open"] = screenTotal / aloneTotal;  // target <= 1.10
}

void BM_TitleClickSort(benchmark::State& state) {
  bench::ScreenSession& s = theSession();
  DataGrid* grid = s.screen->Grade;
  const int nome = grid->findColumn(QStringLiteral("NOME"));
  s.screen->Qry_Produtos.setRecNo(s.screen->Qry_Produtos.RecordCount() / 3);
  for (auto _ : state) {
    auto start = Clock::now();
    emit grid->horizontalHeader()->sectionClicked(nome);  // ascending, then descending, in turn
    QApplication::processEvents();
    state.SetIterationTime(seconds(Clock::now() - start));
  }
  state.counters["rows"] = s.screen->Qry_Produtos.RecordCount();
}

void BM_Search(benchmark::State& state) {
  bench::ScreenSession& s = theSession();
  DataSet& list = s.screen->Qry_Produtos;
  const Field& nome = list.FieldByName(QStringLiteral("NOME"));
  const QString prefix = nome.stringAt(list.rowAt(list.RecordCount() * 2 / 3));
  s.screen->cCampos->setCurrentIndex(2);  // Nome
  s.screen->eValor->setText(prefix);
  for (auto _ : state) {
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    auto start = Clock::now();
    QCoreApplication::sendEvent(s.screen->eValor, &enter);
    QApplication::processEvents();
    state.SetIterationTime(seconds(Clock::now() - start));
  }
  state.counters["found_at_recno"] = list.RecNo();
}

BENCHMARK(BM_CarregarProdutos)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TitleClickSort)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_Search)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace mercalis

int main(int argc, char** argv) {
  return mercalis::bench::runScreenBenchmarks(argc, argv, [] { mercalis::session.reset(); });
}
