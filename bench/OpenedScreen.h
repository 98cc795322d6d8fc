#pragma once
// The main screen opened through CallProc in a host window of a laptop screen's size, as a host
// does, and closed with the object.
#include <QApplication>
#include <QWidget>

#include "mercalis/plugin.h"
#include "plugin/PluginState.h"
#include "screens/main/TFormPrincipal.h"

namespace mercalis {

struct OpenedScreen {
  QWidget host;
  TFormPrincipal* screen = nullptr;

  void open(const QString& databaseName) {
    host.resize(1366, 768);
    host.show();
    const QByteArray database = databaseName.toLocal8Bit();
    CallProc("Produtos", &host, 1, 0, database.constData(), "SYSDBA", "", nullptr);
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

}  // namespace mercalis
