#pragma once
#include <QElapsedTimer>
#include <QPointer>
#include <QString>

#include "platform/widgets/BusyCursor.h"

class QLabel;
class QWidget;

namespace mercalis {

// A long operation over several databases: the hourglass, and a line over the screen that names
// the database being worked on. Once the operation has taken a moment the line is painted at
// once, since the operation holds the user-interface thread (a quick one is not slowed by
// painting); both go with the object, however the operation ends.
class WorkProgress {
 public:
  explicit WorkProgress(QWidget& screen);
  ~WorkProgress();
  WorkProgress(const WorkProgress&) = delete;
  WorkProgress& operator=(const WorkProgress&) = delete;

  void show(const QString& text);

 private:
  BusyCursor busy_;
  QPointer<QLabel> label_;
  QElapsedTimer running_;
};

}  // namespace mercalis
