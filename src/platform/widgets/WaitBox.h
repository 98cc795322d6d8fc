#pragma once
// A wait that holds the user-interface thread until some work is done (the rest of a list, its
// texts): the hourglass at once and, once the wait has lasted half a second, a modal box with its
// progress, brought up to date a few times a second (which lets the painting through). Both go
// with the object. Without widgets (a program without a QApplication) it shows nothing.
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QString>
#include <optional>

#include "platform/widgets/BusyCursor.h"

namespace mercalis {

class WaitBox {
 public:
  WaitBox();
  // True when show is to be called now.
  bool due() const;
  // `done` of `total` (a total of 0: how much is left is not known).
  void show(const QString& text, int done, int total);

 private:
  bool withWidgets_;
  std::optional<BusyCursor> busy_;
  std::optional<QProgressDialog> box_;
  QElapsedTimer waited_, sinceShown_;
};

}  // namespace mercalis
