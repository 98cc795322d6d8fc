// Moving down the main screen's list when 40 products hold an observation of 1 MiB, against the
// same moves on the same catalogue without them, in the same run (embedded engine, offscreen).
// Each Down press repaints the grid's visible rows, the OBS mark column included.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <chrono>
#include <memory>

#include "data/TKestIBDatabase.h"
#include "data/TKestIBQuery.h"
#include "data/TKestIBTransaction.h"
#include "ScreenBench.h"
#include "mercalis/plugin.h"
#include "platform/grid/DataGrid.h"
#include "plugin/PluginState.h"
#include "screens/main/TFormPrincipal.h"

namespace mercalis {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kProducts = 2000;
constexpr int kLongObservations = 40;
constexpr int kMovesPerIteration = 20;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void execute(const QString& databaseName, const QString& sql) {
  TKestIBDatabase database(QStringLiteral("Setup"));
  database.setDatabaseName(databaseName);
  database.Params() << QStringLiteral("user_name=SYSDBA");
  database.Open();
  TKestIBTransaction transaction(&database);
  TKestIBQuery query(QStringLiteral("Qry_Setup"));
  query.Database = &database;
  query.Transaction = &transaction;
  transaction.StartTransaction();
  query.SQL().setText(sql);
  query.ExecSQL();
  transaction.Commit();
}

// A catalogue of its own and the main screen opened on it, the first products' observations
// made 1 MiB long when asked. The grid is drawn at 1366 by 768 pixels.
struct Screen {
  QTemporaryDir folder;
  QWidget host;
  TFormPrincipal* screen = nullptr;

  explicit Screen(bool longObservations) {
    const QString headOffice = bench::createDemoHeadOffice(folder.path(), kProducts);
    if (longObservations) {
      execute(headOffice,
              QStringLiteral("update produtos set obs = lpad(cast('' as blob sub_type text), 1048576, 'observacao ') "
                             "where codigo in (select first %1 codigo from produtos where codigo < 5000000)")
                  .arg(kLongObservations));
    }
    host.resize(1366, 768);
    host.show();
    const QByteArray database = headOffice.toLocal8Bit();
    CallProc("Produtos", &host, 1, 0, database.constData(), "SYSDBA", "", nullptr);
    screen = qobject_cast<TFormPrincipal*>(PluginState.MainWindow.data());
    screen->Grade->setFocus();
    QApplication::processEvents();
  }
  ~Screen() {
    if (!screen) return;
    screen->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Down presses from the first product, each one drawn.
  double moveDown() {
    screen->Qry_Produtos.First();
    QApplication::processEvents();
    const auto start = Clock::now();
    for (int i = 0; i < kMovesPerIteration; ++i) {
      QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
      QCoreApplication::sendEvent(screen->Grade, &down);
      screen->Grade->viewport()->repaint();
    }
    return seconds(Clock::now() - start);
  }
};

void BM_MoveDownWithLongObservations(benchmark::State& state) {
  Screen plain(false);
  Screen observed(true);
  if (!plain.screen || !observed.screen || !observed.screen->Qry_Produtos.Active())
    return state.SkipWithError("the list did not load");
  double plainTotal = 0, observedTotal = 0;
  for (auto _ : state) {
    plainTotal += plain.moveDown();
    const double t = observed.moveDown();
    observedTotal += t;
    state.SetIterationTime(t);
  }
  state.counters["plain_move_ms"] = 1000 * plainTotal / double(state.iterations() * kMovesPerIteration);
  state.counters["long_over_plain"] = observedTotal / plainTotal;  // target: about 1
}

BENCHMARK(BM_MoveDownWithLongObservations)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace mercalis

int main(int argc, char** argv) { return mercalis::bench::runScreenBenchmarks(argc, argv); }
