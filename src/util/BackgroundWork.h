#pragma once
// Work over databases that a screen does not wait for: it runs on a thread of its own, on
// connections of its own, and what it found is handed to the screen's thread. The screen's end
// waits for it, so no connection outlives the screen (the host may shut the engine down next).
// Not for web mode: the web server's client belongs to the user-interface thread.
#include <QObject>
#include <functional>
#include <thread>

namespace mercalis {

class BackgroundWork {
 public:
  // What the thread found, to be shown: it runs on the receiver's thread, and never once the
  // receiver is gone.
  using Deliver = std::function<void()>;
  using Work = std::function<Deliver()>;

  explicit BackgroundWork(QObject& receiver) : receiver_(receiver) {}
  ~BackgroundWork() { wait(); }
  BackgroundWork(const BackgroundWork&) = delete;
  BackgroundWork& operator=(const BackgroundWork&) = delete;

  // Waits for the work under way, if any, then starts this one. What `work` raises is dropped:
  // nobody waits for it to tell.
  void start(Work work);
  // Until the work under way has ended (its delivery may still be queued).
  void wait();

 private:
  QObject& receiver_;
  std::thread thread_;
};

}  // namespace mercalis
