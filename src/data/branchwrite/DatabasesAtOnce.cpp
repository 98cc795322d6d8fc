#include "data/branchwrite/DatabasesAtOnce.h"

#include "data/DatabaseAction.h"

namespace mercalis {

DatabasesAtOnce::DatabasesAtOnce(const std::vector<size_t>& indexes, Open open, Prepare prepare, Write write) {
  for (size_t i : indexes) slots_[i];
  const QString action = DatabaseAction::current();
  threads_.reserve(indexes.size());
  for (size_t i : indexes)
    threads_.emplace_back([this, i, action, open, prepare, write] {
      DatabaseAction sameAction(action);  // its waits named as the clerk's action
      run(i, open, prepare, write);
    });
}

DatabasesAtOnce::~DatabasesAtOnce() {
  {
    std::lock_guard<std::mutex> guard(lock_);
    for (auto& [i, slot] : slots_)
      if (slot.word == Word::Wait) slot.word = Word::Drop;  // those under way end as they would
  }
  changed_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void DatabasesAtOnce::run(size_t index, const Open& open, const Prepare& prepare, const Write& write) {
  Opened connected = open(index);
  Slot& slot = slots_.at(index);  // the map itself does not change while threads run
  std::unique_lock<std::mutex> guard(lock_);
  slot.opened = true;
  slot.connected = connected.executor != nullptr;
  slot.problem = connected.problem;
  if (!connected.executor) {
    slot.outcome = connected.failure;
    slot.ended = true;
    endedOrder_.push_back(index);
  }
  changed_.notify_all();
  if (!connected.executor) return;
  guard.unlock();
  prepare(index, *connected.executor);
  guard.lock();
  changed_.wait(guard, [&] { return slot.word != Word::Wait; });
  if (slot.word == Word::Drop) {
    guard.unlock();
    connected.executor.reset();  // rolled back
    return;
  }
  guard.unlock();
  DatabaseOutcome outcome = write(index, *connected.executor);
  connected.executor.reset();  // its attachment ready for the next change before this one is told done
  guard.lock();
  slot.outcome = std::move(outcome);
  slot.ended = true;
  endedOrder_.push_back(index);
  changed_.notify_all();
}

std::optional<QString> DatabasesAtOnce::opened(size_t index) {
  std::unique_lock<std::mutex> guard(lock_);
  Slot& slot = slots_.at(index);
  changed_.wait(guard, [&] { return slot.opened; });
  if (!slot.connected) return std::nullopt;
  return slot.problem;
}

void DatabasesAtOnce::write(const std::vector<size_t>& indexes) {
  {
    std::lock_guard<std::mutex> guard(lock_);
    for (size_t i : indexes)
      if (slots_.at(i).word == Word::Wait) slots_.at(i).word = Word::Write;
  }
  changed_.notify_all();
}

const DatabaseOutcome& DatabasesAtOnce::ended(size_t index) {
  std::unique_lock<std::mutex> guard(lock_);
  Slot& slot = slots_.at(index);
  changed_.wait(guard, [&] { return slot.ended; });
  slot.given = true;
  return slot.outcome;
}

std::vector<size_t> DatabasesAtOnce::nextEnded() {
  std::unique_lock<std::mutex> guard(lock_);
  std::vector<size_t> now;
  changed_.wait(guard, [&] {
    for (size_t i : endedOrder_)
      if (!slots_.at(i).given) return true;
    return false;
  });
  for (size_t i : endedOrder_)
    if (!slots_.at(i).given) {
      slots_.at(i).given = true;
      now.push_back(i);
    }
  return now;
}

}  // namespace mercalis
