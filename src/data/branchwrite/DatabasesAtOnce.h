#pragma once
// The databases of a change, each on a thread of its own from the start: connected, its
// transaction started, while the caller records the change and writes the first database, then
// written when told, or dropped unwritten. An executor is used by one thread at a time: its own,
// or the caller's between opened() and the word to write or drop.
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "data/branchwrite/BranchExecutor.h"
#include "data/branchwrite/WriteOutcome.h"

namespace mercalis {

class DatabasesAtOnce {
 public:
  struct Opened {
    std::unique_ptr<BranchExecutor> executor;
    DatabaseOutcome failure;  // when there is no executor
  };
  using Open = std::function<Opened(size_t index)>;
  using Write = std::function<DatabaseOutcome(size_t index, BranchExecutor& executor)>;
  // Starts a thread for each of the databases at these positions; open and write run there.
  DatabasesAtOnce(const std::vector<size_t>& indexes, Open open, Write write);
  ~DatabasesAtOnce();  // drops those not told to write, and waits for every thread
  DatabasesAtOnce(const DatabasesAtOnce&) = delete;
  DatabasesAtOnce& operator=(const DatabasesAtOnce&) = delete;

  // Waits until the database is connected: its executor, or null when it could not be (its
  // outcome is then given by ended()).
  BranchExecutor* opened(size_t index);
  void write(const std::vector<size_t>& indexes);
  void drop(size_t index);
  // Waits until this database has ended.
  const DatabaseOutcome& ended(size_t index);
  // Waits until one or more of those told to write (or not connected) have ended, and gives
  // those not given before, in the order they ended.
  std::vector<size_t> nextEnded();
  const DatabaseOutcome& outcome(size_t index) const { return slots_.at(index).outcome; }

 private:
  enum class Word { Wait, Write, Drop };
  struct Slot {
    BranchExecutor* executor = nullptr;
    bool opened = false, ended = false, given = false;
    Word word = Word::Wait;
    DatabaseOutcome outcome;
  };
  void run(size_t index, const Open& open, const Write& write);
  std::mutex lock_;
  std::condition_variable changed_;
  std::map<size_t, Slot> slots_;
  std::vector<size_t> endedOrder_;
  std::vector<std::thread> threads_;
};

}  // namespace mercalis
