#pragma once
// What the benchmark programs that drive screens share: a demo catalogue to run on, and their
// main(): a QApplication (offscreen unless told otherwise), every box reported on stderr and
// answered, then the benchmarks.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdio>
#include <functional>

#include "dbinit/DbInit.h"
#include "mercalis/plugin.h"
#include "platform/dialogs/Dialogs.h"
#include "plugin/PluginState.h"
#include "screens/main/TFormPrincipal.h"

namespace mercalis {

// A demo catalogue of `products` rows in the head office (the branches without one) under
// `folder`, with ZEL_INI naming its settings; gives the head office's connection string.
inline QString createDemoHeadOffice(const QString& folder, int products) {
  dbinit::Options options;
  options.folder = folder + QStringLiteral("/zel");
  options.demo = true;
  options.products = products;
  options.branchesOnly = true;
  const dbinit::Result result = dbinit::createDatabaseSet(options);
  qputenv("ZEL_INI", QFile::encodeName(result.iniPath));
  return result.branchDatabases[size_t(BranchId::Dorval)];
}

// A demo head office and the main screen opened on it through CallProc in a 1366-pixel host.
struct ScreenSession {
  QTemporaryDir folder;
  QString headOffice;
  QWidget host;
  TFormPrincipal* screen = nullptr;

  explicit ScreenSession(int products) {
    headOffice = createDemoHeadOffice(folder.path(), products);
    host.resize(1366, 768);
    host.show();
    const QByteArray database = headOffice.toLocal8Bit();
    CallProc("Produtos", &host, 1, 0, database.constData(), "SYSDBA", "", nullptr);
    screen = qobject_cast<TFormPrincipal*>(PluginState.MainWindow.data());
    QApplication::processEvents();
  }
  ~ScreenSession() {
    if (screen) {
      screen->close();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }
};

// `cleanUp` runs after the benchmarks, while the application still exists.
inline int runScreenBenchmarks(int argc, char** argv, const std::function<void()>& cleanUp = {}) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // A box would wait for a user: report it and go on.
  ScopedResponder responder([](const Dialogs::Request& request) {
    std::fprintf(stderr, "box: %s\n", request.text.toLocal8Bit().constData());
    return Dialogs::Answer{};
  });
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (cleanUp) cleanUp();
  return 0;
}

}  // namespace mercalis
