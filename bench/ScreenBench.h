#pragma once
// What the benchmarks over the main screen share: a demo database set in a temporary folder with
// the screen opened on its head office through CallProc, as a host does, and the program's main
// (a QApplication, offscreen unless told otherwise, every box reported instead of waiting).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdio>
#include <functional>
#include <memory>

#include "dbinit/DbInit.h"
#include "fixtures/EngineLockFolder.h"
#include "mercalis/plugin.h"
#include "platform/dialogs/Dialogs.h"
#include "plugin/PluginState.h"
#include "screens/main/TFormPrincipal.h"

namespace mercalis::bench {

// A database set under `folder` whose head office alone holds a demo catalogue of `products` rows.
inline dbinit::Result createHeadOfficeSet(const QString& folder, int products) {
  dbinit::Options options;
  options.folder = folder;
  options.demo = true;
  options.products = products;
  options.branchesOnly = true;
  return dbinit::createDatabaseSet(options);
}

// The same under `folder`/zel, with ZEL_INI naming its settings; gives the head office's
// connection string.
inline QString createDemoHeadOffice(const QString& folder, int products) {
  const dbinit::Result result = createHeadOfficeSet(folder + QStringLiteral("/zel"), products);
  qputenv("ZEL_INI", QFile::encodeName(result.iniPath));
  return result.branchDatabases[size_t(BranchId::Dorval)];
}

// The main screen opened through CallProc in a host window of a laptop screen's size, as a host
// does, and closed with the object.
struct OpenedScreen {
  QWidget host;
  TFormPrincipal* screen = nullptr;

  void open(const QString& databaseName, const QString& password = {}) {
    host.resize(1366, 768);
    host.show();
    const QByteArray database = databaseName.toLocal8Bit();
    const QByteArray secret = password.toLocal8Bit();
    CallProc("Produtos", &host, 1, 0, database.constData(), "SYSDBA", secret.constData(), nullptr);
    screen = qobject_cast<TFormPrincipal*>(PluginState.MainWindow.data());
    QApplication::processEvents();
  }
  ~OpenedScreen() {
    if (screen) {
      screen->close();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }
};

// A demo set in a temporary folder and the main screen opened on its head office.
struct ScreenSession {
  QTemporaryDir folder;
  dbinit::Result set;
  OpenedScreen opened;
  TFormPrincipal* screen = nullptr;

  // `prepare` changes the set before the screen opens on it.
  explicit ScreenSession(dbinit::Options options, const std::function<void(const dbinit::Result&)>& prepare = {}) {
    options.folder = folder.path() + QStringLiteral("/zel");
    options.demo = true;
    set = dbinit::createDatabaseSet(options);
    qputenv("ZEL_INI", QFile::encodeName(set.iniPath));
    if (prepare) prepare(set);
    opened.open(headOffice());
    screen = opened.screen;
  }
  const QString& headOffice() const { return set.branchDatabases[size_t(BranchId::Dorval)]; }
};

// The one session of a benchmark program, on a head office of `products` rows, made at first use.
inline ScreenSession& headOfficeSession(std::unique_ptr<ScreenSession>& slot, int products) {
  if (!slot) {
    dbinit::Options options;
    options.products = products;
    options.branchesOnly = true;
    slot = std::make_unique<ScreenSession>(options);
  }
  return *slot;
}

// `beforeExit` frees what the benchmarks kept, while the application still lives.
inline int runScreenBenchmarks(int argc, char** argv, const std::function<void()>& beforeExit = {}) {
  const auto lockFolder = test::useOwnEngineLockFolder();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ScopedResponder responder([](const Dialogs::Request& request) {
    std::fprintf(stderr, "box: %s\n", request.text.toLocal8Bit().constData());
    return Dialogs::Answer{};
  });
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (beforeExit) beforeExit();
  return 0;
}

}  // namespace mercalis::bench
