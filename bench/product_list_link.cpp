// The main screen's product list read through the Firebird server over simulated links
// (loopback TCP; 0.5 ms and 10 ms round trips; 10 ms with 50 Mbit/s, compression off and on),
// against the bare fetch of the same statement without its BLOB column over the same link in
// the same run:
//  - BM_ListOnScreen: Open and the OBS texts of the first screen (what the colour rule reads);
//  - BM_EveryText: every OBS text read by the idle slices after Open, against the bare statement
//    that brings the same texts inline as VARCHAR (rounds alternated; target 1.5 at most).
// Needs the test server: MERCALIS_TEST_SERVER and MERCALIS_TEST_SYSDBA_PASSWORD; the demo head
// office has MERCALIS_BENCH_PRODUCTS products (default 300,000).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <memory>

#include "Alternation.h"
#include "BareFetch.h"
#include "BenchMain.h"
#include "ServerDemo.h"
#include "relay/LinkRelay.h"

namespace mercalis {
namespace {

using namespace std::chrono_literals;
constexpr int kFirstScreenRows = 40;

struct Link {
  const char* name;
  std::chrono::microseconds oneWayDelay;
  double bitsPerSecond;
  bool compressed;
  bool relayed;  // false: straight to the server over loopback TCP
};
const Link kLinks[] = {
    {"loopback", 0us, 0, false, false},
    {"rtt_0.5ms", 250us, 0, false, true},
    {"rtt_10ms", 5000us, 0, false, true},
    {"rtt_10ms_50mbit", 5000us, 50e6, false, true},
    {"rtt_10ms_50mbit_compressed", 5000us, 50e6, true, true},
};

QString listSqlWithoutObs() {
  QString sql = bench::listSql();
  return sql.replace(QStringLiteral(", obs\n"), QStringLiteral("\n"));
}

std::unique_ptr<bench::ServerSet> serverSet;
bench::ServerSet* demoOnServer() { return bench::demoOnServer(serverSet); }

// One link to the server: the relay when there is one, and the settings that switch the
// module's wire compression.
struct LinkSetup {
  const Link& link;
  const bench::ServerSet& set;
  std::unique_ptr<relay::LinkRelay> relay;
  QTemporaryDir iniFolder;
  QString connection;

  LinkSetup(const Link& l, const bench::ServerSet& s) : link(l), set(s) {
    QString server = set.server;
    if (link.relayed) {
      relay = std::make_unique<relay::LinkRelay>(set.server.toStdString(), 3050,
                                                 relay::LinkOptions{link.oneWayDelay, link.bitsPerSecond});
      server = QStringLiteral("127.0.0.1/%1").arg(relay->port());
    }
    connection = server + u':' + set.path;
    QFile ini(iniFolder.path() + QStringLiteral("/ZEL.ini"));
    ini.open(QIODevice::WriteOnly);
    ini.write(QStringLiteral("[Mercalis]\nWireCompression=%1\n").arg(link.compressed ? 1 : 0).toUtf8());
    ini.close();
    qputenv("ZEL_INI", QFile::encodeName(ini.fileName()));
  }
  ~LinkSetup() { qunsetenv("ZEL_INI"); }
  uint64_t bytesToClient() const { return relay ? relay->bytesToClient() : 0; }
};

// The list through a link, and what drawing its first screen reads: the observations behind
// the colour rule.
struct ProductList : bench::ProductList {
  explicit ProductList(const LinkSetup& setup) : bench::ProductList(setup.connection, setup.set.password) {}
  void readFirstScreen() {
    const Field& obs = query.FieldByName(QStringLiteral("OBS"));
    for (int record = 0; record < kFirstScreenRows && record < query.RecordCount(); ++record)
      obs.stringAt(query.rowAt(record));
  }
};

void BM_ListOnScreen(benchmark::State& state) {
  bench::ServerSet* set = demoOnServer();
  if (!set) return state.SkipWithError("no test server (MERCALIS_TEST_SERVER, MERCALIS_TEST_SYSDBA_PASSWORD)");
  const Link& link = kLinks[state.range(0)];
  LinkSetup setup(link, *set);
  const QByteArray withoutObs = listSqlWithoutObs().toLatin1();
  bench::BareFetch bare(setup.connection, set->password, link.compressed);
  ProductList list(setup);
  bench::Alternation rounds("screen", {"bare_without_blobs"});
  uint64_t bareBytes = 0, screenBytes = 0;
  const auto counted = [&](uint64_t& bytes, const auto& work) {
    const uint64_t before = setup.bytesToClient();
    work();
    bytes += setup.bytesToClient() - before;
  };
  for (auto _ : state) {
    state.SetIterationTime(rounds.round(
        [&] {
          counted(screenBytes, [&] {
            list.open();
            list.readFirstScreen();
          });
        },
        {[&] { counted(bareBytes, [&] { bare.run(withoutObs.constData()); }); }}));
  }
  const double n = double(state.iterations());
  state.SetLabel(link.name);
  state.counters["rows"] = list.query.RecordCount();
  rounds.report(state);
  state.counters["bare_MB_to_client"] = double(bareBytes) / n / 1e6;
  state.counters["screen_MB_to_client"] = double(screenBytes) / n / 1e6;
}

// Every OBS text of the list, read by the idle slices after Open (Open itself not counted),
// against the bare inline statement of the same texts over the same link.
void BM_EveryText(benchmark::State& state) {
  bench::ServerSet* set = demoOnServer();
  if (!set) return state.SkipWithError("no test server (MERCALIS_TEST_SERVER, MERCALIS_TEST_SYSDBA_PASSWORD)");
  const Link& link = kLinks[state.range(0)];
  LinkSetup setup(link, *set);
  const QByteArray inlineSql = bench::inlineTextsSql().toLatin1();
  bench::BareFetch bare(setup.connection, set->password, link.compressed);
  ProductList list(setup);
  bench::Alternation rounds("texts", {"inline_statement"});
  int texts = 0, inlineRows = 0;
  for (auto _ : state) {
    list.open();
    texts = list.query.unreadCount();
    state.SetIterationTime(rounds.round([&] { list.readInBackground(); },
                                        {[&] { inlineRows = bare.run(inlineSql.constData()).rows; }}));
  }
  state.SetLabel(link.name);
  state.counters["texts"] = texts;
  state.counters["inline_rows"] = inlineRows;
  rounds.report(state);
}

BENCHMARK(BM_ListOnScreen)->DenseRange(0, 4)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_EveryText)->DenseRange(0, 2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace mercalis

int main(int argc, char** argv) {
  return mercalis::bench::runBenchmarks(argc, argv, [] { mercalis::serverSet.reset(); });
}
