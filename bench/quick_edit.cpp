// One quick edit of a product's name propagated by the main screen to the seven databases of a
// demo set (embedded engine, offscreen): GravarCelula from the support database's branch list to
// the main connection back on its database, against the bare sequence on the same databases in
// the same run (attach, prepare, execute, commit, detach per database).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <chrono>
#include <memory>

#include "ScreenBench.h"
#include "data/firebird/FbApi.h"
#include "platform/grid/DataGrid.h"
#include "screens/main/QuickEdit.h"

namespace mercalis {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kProducts = 5000;
constexpr int kReference = 50001;  // a product with three promotional copies

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void execute(const QString& database, const QString& sql) {
  auto attachment = fb::AttachmentHandle::attach(database, QStringLiteral("SYSDBA"), QString());
  fb::TransactionHandle transaction(*attachment);
  fb::StatementHandle(*attachment, transaction, sql).execute();
  transaction.commit();
}

dbinit::Options demoOptions() {
  dbinit::Options options;
  options.products = kProducts;
  return options;
}

// A demo set with all seven branches active, and the screen on it with Edit2 open on the name
// of the product.
struct Session : bench::ScreenSession {
  Session()
      : ScreenSession(demoOptions(), [](const dbinit::Result& set) {
          execute(set.supportDatabase, QStringLiteral("update filiais_pf set ativo = 'SIM'"));
        }) {
    if (!screen || !screen->Qry_Produtos.Locate(QStringLiteral("CODIGO"), kReference)) return;
    DataGrid* grid = screen->Grade;
    grid->setCurrentIndex(grid->model()->index(screen->Qry_Produtos.RecNo() - 1, grid->findColumn("NOME")));
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QCoreApplication::sendEvent(grid, &f2);
    QApplication::processEvents();
  }
};

void BM_PropagatedQuickEdit(benchmark::State& state) {
  Session s;
  if (!s.screen || !s.screen->Edit2->isVisible()) return state.SkipWithError("the quick edit did not open");
  double screenTotal = 0, bareTotal = 0;
  int round = 0;
  for (auto _ : state) {
    const QString name = QStringLiteral("RAIO INOX ARO %1").arg(++round);
    const QString sql = quickEditSql(QStringLiteral("NOME"), name, kReference);
    auto start = Clock::now();
    for (const QString& database : s.set.branchDatabases) execute(database, sql);
    auto middle = Clock::now();
    s.screen->Edit2->setText(name);
    s.screen->GravarCelula();
    auto end = Clock::now();
    bareTotal += seconds(middle - start);
    screenTotal += seconds(end - middle);
    state.SetIterationTime(seconds(end - middle));
  }
  state.counters["databases"] = double(s.set.branchDatabases.size());
  state.counters["bare_s"] = bareTotal / double(state.iterations());
  state.counters["edit_over_bare"] = screenTotal / bareTotal;  // target <= 1.3
}

BENCHMARK(BM_PropagatedQuickEdit)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace mercalis

int main(int argc, char** argv) {
  return mercalis::bench::runScreenBenchmarks(argc, argv);
}
