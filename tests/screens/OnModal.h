#pragma once
// Runs `act` once on the first modal window of type T that opens while `open` runs; the window
// may process events before it shows, so it is looked for until it is there.
#include <QApplication>
#include <QTimer>
#include <functional>

namespace mercalis::test {

template <typename T>
bool onModal(const std::function<void()>& open, const std::function<void(T&)>& act) {
  bool seen = false;
  QTimer poll;
  poll.setInterval(5);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* window = qobject_cast<T*>(QApplication::activeModalWidget());
    if (!window) return;
    poll.stop();
    seen = true;
    act(*window);
  });
  poll.start();
  open();
  return seen;
}

}  // namespace mercalis::test
