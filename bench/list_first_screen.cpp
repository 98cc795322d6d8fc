// The main screen's list as a clerk meets it, on a head office of MERCALIS_BENCH_PRODUCTS
// products (default 300,000), on the embedded engine and through the test server over simulated
// links of 0.5 ms and 10 ms round trips, rounds alternated with plain floors in the same run:
//  - BM_Reload: a reload (CarregarProdutos) until its first screenful is drawn, against a bare
//    program's attach and fetch of the first 50 rows with their texts (target 1.5); until every
//    row is in, against the bare fetch of the same statement that reads no BLOB on an open
//    connection (target 1.1); and the longest the screen left its events waiting meanwhile
//    (target 100 ms).
//  - BM_ModuleOpening: CallProc (two databases attached, the rights read) until the first
//    screenful is drawn, against the same bare first 50 rows (target 3); then the screen closed
//    while its list loads.
// The server links need MERCALIS_TEST_SERVER and MERCALIS_TEST_SYSDBA_PASSWORD.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <chrono>
#include <memory>
#include <optional>

#include "Alternation.h"
#include "BareFetch.h"
#include "BenchMain.h"
#include "ScreenBench.h"
#include "ServerDemo.h"
#include "fixtures/TestDatabaseSet.h"
#include "mercalis/plugin.h"
#include "platform/grid/DataGrid.h"
#include "plugin/PluginState.h"
#include "screens/ServerThroughLink.h"

namespace mercalis {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
constexpr int kFirstRows = 50;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

struct Link {
  const char* name;
  bool server;
  std::chrono::microseconds oneWayDelay;
};
const Link kLinks[] = {{"embedded", false, 0us}, {"rtt_0.5ms", true, 250us}, {"rtt_10ms", true, 5000us}};

// The sets, made at first use and kept for every benchmark of their engine.
std::unique_ptr<test::TestDatabaseSet> embeddedSet, serverSet;
test::TestDatabaseSet& setFor(const Link& link) {
  auto& slot = link.server ? serverSet : embeddedSet;
  if (!slot)
    slot = std::make_unique<test::TestDatabaseSet>(test::TestSetOptions{
        .demo = true, .products = bench::benchProducts(), .server = link.server, .branchesOnly = true});
  return *slot;
}

// The head office as the host names it, over the link: the relay, and the settings that lead
// every connection of the module through it.
struct LinkSetup {
  test::TestDatabaseSet& set;
  std::unique_ptr<test::ServerThroughLink> link;
  QString headOffice;

  explicit LinkSetup(const Link& l) : set(setFor(l)) {
    qputenv("ZEL_INI", QFile::encodeName(set.iniPath()));  // the other engine's set may have been made last
    headOffice = set.branch(BranchId::Dorval);
    if (!l.server) return;
    link = std::make_unique<test::ServerThroughLink>(set, relay::LinkOptions{l.oneWayDelay, 0});
    headOffice = link->through(headOffice);
  }
};

// The longest wait of the screen's events: a zero timer, whose turns come between every two
// slices of work, notes the longest time between two of them.
class EventGaps {
 public:
  EventGaps() {
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      const Clock::time_point now = Clock::now();
      longest_ = std::max(longest_, seconds(now - last_));
      last_ = now;
    });
  }
  void start() {
    last_ = Clock::now();
    timer_.start();
  }
  double longest() const { return longest_; }

 private:
  QTimer timer_;
  Clock::time_point last_;
  double longest_ = 0;
};

// The events until every row of the list is in.
void waitForWholeList(TFormPrincipal& screen) {
  while (screen.Qry_Produtos.loadingRows()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// The bare floors: attach and the first rows with their texts, timed to the last of them.
double bareFirstRows(const QString& connection, const QString& password, const QByteArray& sql) {
  const Clock::time_point start = Clock::now();
  std::optional<bench::BareFetch> bare(std::in_place, connection, password);
  const bench::BareFetch::Outcome out = bare->run(sql.constData(), {.rows = kFirstRows});
  return seconds(out.lastRowAt - start);
}

void BM_Reload(benchmark::State& state) {
  if (kLinks[state.range(0)].server && !test::TestDatabaseSet::serverConfigured())
    return state.SkipWithError("no test server (MERCALIS_TEST_SERVER, MERCALIS_TEST_SYSDBA_PASSWORD)");
  const Link& link = kLinks[state.range(0)];
  LinkSetup setup(link);
  bench::OpenedScreen opened;
  opened.open(setup.headOffice, setup.set.password());
  TFormPrincipal* screen = opened.screen;
  if (!screen) return state.SkipWithError("the screen did not open");
  waitForWholeList(*screen);
  const QByteArray sql = screen->Qry_Produtos.SQL().Text().toLatin1();
  bench::BareFetch wholeFloor(setup.headOffice, setup.set.password());
  bench::Alternation first("first_screen", {"bare_first_rows"});
  bench::Alternation whole("whole_list", {"bare_fetch_no_blobs"});
  std::vector<double> stalls;
  int round = 0;
  for (auto _ : state) {
    double firstSeconds = 0, wholeSeconds = 0, stall = 0;
    const auto program = [&] {
      const Clock::time_point start = Clock::now();
      screen->CarregarProdutos();
      screen->Grade->viewport()->repaint();
      firstSeconds = seconds(Clock::now() - start);
      EventGaps gaps;
      gaps.start();
      waitForWholeList(*screen);
      wholeSeconds = seconds(Clock::now() - start);
      stall = gaps.longest();
    };
    double firstFloor = 0, wholeFloorSeconds = 0;
    const auto floors = [&] {
      firstFloor = bareFirstRows(setup.headOffice, setup.set.password(), sql);
      const Clock::time_point start = Clock::now();
      wholeFloor.run(sql.constData(), {.readBlobs = false});
      wholeFloorSeconds = seconds(Clock::now() - start);
    };
    if (round++ % 2) {
      program();
      floors();
    } else {
      floors();
      program();
    }
    first.record(firstSeconds, {firstFloor});
    whole.record(wholeSeconds, {wholeFloorSeconds});
    stalls.push_back(stall);
    state.SetIterationTime(firstSeconds);
  }
  state.SetLabel(link.name);
  state.counters["rows"] = screen->Qry_Produtos.RecordCount();
  first.report(state);
  whole.report(state);
  state.counters["longest_stall_s"] = *std::max_element(stalls.begin(), stalls.end());
}

void BM_ModuleOpening(benchmark::State& state) {
  if (kLinks[state.range(0)].server && !test::TestDatabaseSet::serverConfigured())
    return state.SkipWithError("no test server (MERCALIS_TEST_SERVER, MERCALIS_TEST_SYSDBA_PASSWORD)");
  const Link& link = kLinks[state.range(0)];
  LinkSetup setup(link);
  QWidget host;
  host.resize(1366, 768);
  host.show();
  QApplication::processEvents();
  const QByteArray database = setup.headOffice.toLocal8Bit();
  const QByteArray password = setup.set.password().toLocal8Bit();
  TFormPrincipal* screen = nullptr;
  const auto open = [&] {
    CallProc("Produtos", &host, 1, 0, database.constData(), "SYSDBA", password.constData(), nullptr);
    screen = qobject_cast<TFormPrincipal*>(PluginState.MainWindow.data());
    if (screen) screen->Grade->viewport()->repaint();
  };
  std::vector<double> closing;
  const auto close = [&] {
    const Clock::time_point start = Clock::now();
    screen->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    closing.push_back(seconds(Clock::now() - start));
    screen = nullptr;
  };
  open();  // a first opening, not counted, gives the statement the screen runs
  if (!screen) return state.SkipWithError("the screen did not open");
  const QByteArray sql = screen->Qry_Produtos.SQL().Text().toLatin1();
  close();
  closing.clear();
  bench::Alternation opening("opening", {"bare_first_rows"});
  for (auto _ : state) {
    state.SetIterationTime(opening.round(open, {[&] { bareFirstRows(setup.headOffice, setup.set.password(), sql); }}));
    if (!screen) return state.SkipWithError("the screen did not open");
    close();
  }
  state.SetLabel(link.name);
  opening.report(state);
  state.counters["close_s"] = *std::max_element(closing.begin(), closing.end());
}

BENCHMARK(BM_Reload)->DenseRange(0, 2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ModuleOpening)->DenseRange(0, 2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);

}  // namespace
}  // namespace mercalis

int main(int argc, char** argv) {
  return mercalis::bench::runScreenBenchmarks(argc, argv, [] {
    mercalis::embeddedSet.reset();
    mercalis::serverSet.reset();
  });
}
