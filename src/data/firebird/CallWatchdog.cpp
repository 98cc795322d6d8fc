#include "data/firebird/CallWatchdog.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

#include "data/firebird/FbCore.h"

namespace mercalis::fb {

using Clock = std::chrono::steady_clock;

// One thread for the process, started with the first watch and stopped when the library goes.
class CallWatchdog {
 public:
  static CallWatchdog& instance() {
    static CallWatchdog watchdog;
    return watchdog;
  }

  void add(CallWatch* watch) {
    std::lock_guard lock(mutex_);
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    watch->lastAnswer_ = Clock::now();
    watch->seenProgress_ = watch->progress_ ? watch->progress_->load(std::memory_order_relaxed) : 0;
    watches_.insert(watch);
    changed_.notify_one();
  }

  // Waits for a cancel under way on this watch, so its attachment outlives it.
  void remove(CallWatch* watch) {
    std::lock_guard lock(mutex_);
    watches_.erase(watch);
  }

 private:
  ~CallWatchdog() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
      changed_.notify_one();
    }
    if (thread_.joinable()) thread_.join();
  }

  // A call followed by its answers is looked at often enough to be abandoned within an eighth
  // of its limit after its last answer; a single call exactly at its limit.
  static Clock::duration lookInterval(const CallWatch& w) { return w.progress_ ? w.limit_ / 8 : w.limit_; }

  void run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
      if (watches_.empty()) {
        changed_.wait(lock);
        continue;
      }
      Clock::time_point next = Clock::time_point::max();
      for (const CallWatch* w : watches_)
        if (!w->fired()) next = std::min(next, std::min(w->lastAnswer_ + w->limit_, Clock::now() + lookInterval(*w)));
      if (next == Clock::time_point::max())
        changed_.wait(lock);
      else
        changed_.wait_until(lock, next);
      look(Clock::now());
    }
  }

  void look(Clock::time_point now) {
    for (CallWatch* w : watches_) {
      if (w->fired()) continue;
      const uint64_t progress = w->progress_ ? w->progress_->load(std::memory_order_relaxed) : 0;
      if (progress != w->seenProgress_) {
        w->seenProgress_ = progress;
        w->lastAnswer_ = now;
      } else if (now - w->lastAnswer_ >= w->limit_) {
        w->fired_.store(true, std::memory_order_release);
        abandon(w->attachment_);
      }
    }
  }

  static void abandon(Firebird::IAttachment* attachment) {
    try {
      Status status;
      attachment->cancelOperation(&status, fb_cancel_abort);
    } catch (const Firebird::FbException&) {
      // Nothing left to close: the call is ending by itself.
    }
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::set<CallWatch*> watches_;
  std::thread thread_;
  bool stopping_ = false;
};

CallWatch::CallWatch(Firebird::IAttachment* attachment, std::chrono::milliseconds limit,
                     const std::atomic<uint64_t>* progress)
    : attachment_(attachment), limit_(limit), progress_(progress) {
  if (attachment_ && limit_.count() > 0) CallWatchdog::instance().add(this);
}

CallWatch::~CallWatch() {
  if (attachment_ && limit_.count() > 0) CallWatchdog::instance().remove(this);
}

}  // namespace mercalis::fb
