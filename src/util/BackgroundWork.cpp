#include "util/BackgroundWork.h"

#include <QMetaObject>

namespace mercalis {

void BackgroundWork::start(Work work) {
  wait();
  // The receiver outlives the thread (its end waits for it); the delivery is queued with it as
  // context, so Qt drops it if the receiver is destroyed before it runs.
  thread_ = std::thread([&receiver = receiver_, work = std::move(work)] {
    Deliver deliver;
    try {
      deliver = work();
    } catch (...) {
      return;
    }
    if (deliver) QMetaObject::invokeMethod(&receiver, std::move(deliver), Qt::QueuedConnection);
  });
}

void BackgroundWork::wait() {
  if (thread_.joinable()) thread_.join();
}

}  // namespace mercalis
