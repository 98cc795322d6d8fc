/*
 * Each callProc call closes the previous screen, empties the record and enters the module with raw
 * byte pointers, then finds the new screen through the shared PluginState.MainWindow. closeScreen
 * goes through the same pointer, so one screen at a time is tracked here.
 */
#include "RecordingHost.h"

#include <QCoreApplication>

#include "mercalis/plugin.h"
#include "platform/text/Win1252.h"
#include "plugin/PluginState.h"
#include "screens/main/TFormPrincipal.h"

namespace mercalis::test {

RecordingHost::RecordingHost()
    : responder_([this](const Dialogs::Request& r) {
        boxes.push_back(r);
        return Dialogs::Answer{};
      }) {
  window.resize(800, 500);
  window.show();
}

RecordingHost::~RecordingHost() { closeScreen(); }

TFormPrincipal* RecordingHost::callProc(const std::optional<QString>& database, const std::optional<QString>& user,
                                        const std::optional<QString>& password) {
  closeScreen();
  boxes.clear();
  // Nullopt and an empty text both become an empty array here; the pointer arguments below keep
  // them apart.
  auto bytes = [](const std::optional<QString>& text) { return text ? win1252::fromQString(*text) : QByteArray(); };
  const QByteArray d = bytes(database), u = bytes(user), p = bytes(password);
  CallProc("Produtos", &window, 1, 0, database ? d.constData() : nullptr, user ? u.constData() : nullptr,
           password ? p.constData() : nullptr, nullptr);
  return qobject_cast<TFormPrincipal*>(PluginState.MainWindow.data());
}

void RecordingHost::closeScreen() {
  if (auto* screen = qobject_cast<TFormPrincipal*>(PluginState.MainWindow.data())) screen->close();
  // Runs deletions still queued, without waiting for an event loop.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace mercalis::test
