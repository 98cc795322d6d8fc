#pragma once
// An upper bound on the wait of an engine call. The calls stay on the caller's thread; a
// thread of the watchdog's own abandons a call that has had no answer for its limit with
// cancelOperation(fb_cancel_abort), which closes the connection under the waiting call, so the
// call returns with an error and the attachment is gone.
#include <firebird/Interface.h>

#include <atomic>
#include <chrono>
#include <cstdint>

namespace mercalis::fb {

// Watches one call (or one fetch loop) for the life of the object.
class CallWatch {
 public:
  // progress, when given, is a counter the caller advances with every answer it gets (a row
  // fetched): the limit then counts from the last advance, not from the start.
  CallWatch(Firebird::IAttachment* attachment, std::chrono::milliseconds limit,
            const std::atomic<uint64_t>* progress = nullptr);
  ~CallWatch();
  CallWatch(const CallWatch&) = delete;
  CallWatch& operator=(const CallWatch&) = delete;

  // True once the watchdog has abandoned the call.
  bool fired() const { return fired_.load(std::memory_order_acquire); }

 private:
  friend class CallWatchdog;
  Firebird::IAttachment* attachment_;
  std::chrono::milliseconds limit_;
  const std::atomic<uint64_t>* progress_;
  // Kept by the watchdog's thread, under its lock.
  uint64_t seenProgress_ = 0;
  std::chrono::steady_clock::time_point lastAnswer_;
  std::atomic<bool> fired_{false};
};

}  // namespace mercalis::fb
