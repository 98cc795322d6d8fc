#pragma once
#include <QApplication>

namespace mercalis {

// The hourglass while an operation runs: set on construction, restored on destruction, so
// every way out of the operation (a failure included) gives the user his cursor back. Nests.
class BusyCursor {
 public:
  BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QApplication::restoreOverrideCursor(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace mercalis
