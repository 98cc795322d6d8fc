// The main screen's search in web mode returning 50,000 rows through the real zel-webserver
// (embedded engine, offscreen), against an Open of the same statement read directly, in the
// same run. The gateway works on a copy of the set, since the embedded engine lets one process
// at a time open a database file.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <chrono>
#include <filesystem>
#include <memory>

#include "data/TKestIBDatabase.h"
#include "data/TKestIBQuery.h"
#include "data/TKestIBTransaction.h"
#include "data/firebird/FbApi.h"
#include "ScreenBench.h"
#include "dbinit/DbInit.h"
#include "fixtures/WebGateway.h"
#include "mercalis/plugin.h"
#include "platform/dataset/DataSet.h"
#include "plugin/PluginState.h"
#include "screens/main/ProductListSql.h"
#include "screens/main/TFormPrincipal.h"

namespace mercalis {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kProducts = 60'000;
constexpr int kFound = 50'000;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

struct Session {
  QTemporaryDir folder;
  QString directHeadOffice, webHeadOffice;
  std::unique_ptr<test::WebGateway> gateway;
  bench::OpenedScreen opened;
  TFormPrincipal* screen = nullptr;

  Session() {
    const dbinit::Result result = bench::createHeadOfficeSet(folder.path() + QStringLiteral("/direct"), kProducts);
    directHeadOffice = result.branchDatabases[size_t(BranchId::Dorval)];
    {  // the first 50,000 codes get names that one search finds
      auto attachment = fb::AttachmentHandle::attach(directHeadOffice, QStringLiteral("SYSDBA"), {});
      DataSet last;
      {
        fb::TransactionHandle t(*attachment);
        fb::StatementHandle(*attachment, t,
                            QStringLiteral("select max(codigo) from (select first %1 codigo from produtos order by codigo)")
                                .arg(kFound))
            .fetchAll({}, last);
        t.commit();
      }
      attachment->executeImmediate(QStringLiteral("update produtos set nome = 'BENCH ' || codigo where codigo <= %1")
                                       .arg(last.fieldAt(0).integerAt(0)));
    }
    // The gateway's copy, and its settings: web-server mode on the copy's folder.
    const QString webRoot = folder.path() + QStringLiteral("/web");
    std::filesystem::copy(result.root.toStdString(), webRoot.toStdString(), std::filesystem::copy_options::recursive);
    QFile ini(webRoot + QStringLiteral("/ZEL.ini"));
    ini.open(QIODevice::ReadOnly);
    QString text = QString::fromUtf8(ini.readAll()).replace(result.root, webRoot);
    ini.close();
    gateway = std::make_unique<test::WebGateway>(QStringList{"--allow-embedded"});  // an embedded set
    text.replace(QStringLiteral("WebServerActive=0"), QStringLiteral("WebServerActive=1\nURLBase=") + gateway->url());
    ini.open(QIODevice::WriteOnly | QIODevice::Truncate);
    ini.write(text.toUtf8());
    ini.close();
    qputenv("ZEL_INI", QFile::encodeName(ini.fileName()));
    webHeadOffice = QString(directHeadOffice).replace(result.root, webRoot);

    opened.open(webHeadOffice);
    screen = opened.screen;
  }
};

void BM_WebSearch(benchmark::State& state) {
  Session s;
  if (!s.screen || !PluginState.WebMode) return state.SkipWithError("the screen did not open in web mode");
  // The same statement, read directly on the other copy: web-server settings are read at connect.
  TKestIBDatabase database(QStringLiteral("Direct"));
  database.UseRegProps = false;
  database.setDatabaseName(s.directHeadOffice);
  database.Params() << QStringLiteral("user_name=SYSDBA");
  TKestIBTransaction transaction(&database);
  TKestIBQuery direct(QStringLiteral("Qry_Direct"));
  direct.Database = &database;
  direct.Transaction = &transaction;
  direct.SQL().setText(webSearchSql(QStringLiteral("NOME"), QStringLiteral("BENCH")));
  s.screen->cCampos->setCurrentIndex(2);  // Nome
  s.screen->eValor->setText(QStringLiteral("BENCH"));
  double webTotal = 0, directTotal = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    transaction.setActive(false);
    transaction.setActive(true);
    direct.Close();
    direct.Open();
    auto middle = Clock::now();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(s.screen->eValor, &enter);
    QApplication::processEvents();
    auto end = Clock::now();
    directTotal += seconds(middle - start);
    webTotal += seconds(end - middle);
    state.SetIterationTime(seconds(end - middle));
  }
  if (s.screen->Qry_Produtos.RecordCount() != kFound || direct.RecordCount() != kFound)
    return state.SkipWithError("the search did not find the 50,000 rows");
  state.counters["rows"] = s.screen->Qry_Produtos.RecordCount();
  state.counters["direct_s"] = directTotal / double(state.iterations());
  state.counters["web_over_direct"] = webTotal / directTotal;  // target <= 3
}

BENCHMARK(BM_WebSearch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace mercalis

int main(int argc, char** argv) { return mercalis::bench::runScreenBenchmarks(argc, argv); }
