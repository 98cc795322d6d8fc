#pragma once
// The process-wide record that CallProc fills and the screens read.
#include <QPointer>
#include <QString>
#include <QStringList>
#include <cstdint>

class QObject;
class QWidget;

namespace mercalis {

// A reference to the parameter list of a connection owned by a QObject (the main screen):
// it always shows the list as it is now, and an empty list once its owner is gone.
class ParamListRef {
 public:
  void bind(QObject* owner, const QStringList* list);
  const QStringList& operator*() const;
  const QStringList* operator->() const { return &**this; }

 private:
  QPointer<QObject> owner_;
  const QStringList* list_ = nullptr;
};

struct PluginStateRecord {
  QPointer<QWidget> MainWindow;  // the main screen of the last CallProc; null before it or once freed
  int32_t LibIndex = 0;          // the host's number for this module
  QString UserName;              // the host user, as passed
  ParamListRef DbParams;         // "user_name=...", "password=..." of the main connection AIBZEL
  bool WebMode = false;          // the main connection works through the web server
};

extern PluginStateRecord PluginState;

}  // namespace mercalis
