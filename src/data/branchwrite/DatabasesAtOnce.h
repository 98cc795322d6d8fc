#pragma once
// The databases of a change, each on a thread of its own from the start: connected (its
// transaction started, the values checked), then made ready while the caller records the
// change and writes the first database, then written when told, or dropped unwritten. Each
// executor is used by its own thread alone.
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "data/branchwrite/BranchExecutor.h"
#include "data/branchwrite/WriteOutcome.h"

namespace mercalis {

class DatabasesAtOnce {
 public:
  struct Opened {
    std::unique_ptr<BranchExecutor> executor;
    QString problem;          // the first value that does not fit, as this database describes them
    DatabaseOutcome failure;  // when there is no executor
  };
  using Open = std::function<Opened(size_t index)>;
  using Prepare = std::function<void(size_t index, BranchExecutor& executor)>;
  using Write = std::function<DatabaseOutcome(size_t index, BranchExecutor& executor)>;
  // Starts a thread for each of the databases at these positions; open, prepare and write run
  // there.
  DatabasesAtOnce(const std::vector<size_t>& indexes, Open open, Prepare prepare, Write write);
  ~DatabasesAtOnce();  // drops those not told to write, and waits for every thread
  DatabasesAtOnce(const DatabasesAtOnce&) = delete;
  DatabasesAtOnce& operator=(const DatabasesAtOnce&) = delete;

  // Waits until the database is connected: its values' problem (empty when they fit), or none
  // when it could not be connected (its outcome is then given by ended()).
  std::optional<QString> opened(size_t index);
  void write(const std::vector<size_t>& indexes);
  // Waits until this database has ended.
  const DatabaseOutcome& ended(size_t index);
  // Waits until one or more of those told to write (or not connected) have ended, and gives
  // those not given before, in the order they ended.
  std::vector<size_t> nextEnded();
  const DatabaseOutcome& outcome(size_t index) const { return slots_.at(index).outcome; }

 private:
  enum class Word { Wait, Write, Drop };
  struct Slot {
    bool connected = false;
    QString problem;
    bool opened = false, ended = false, given = false;
    Word word = Word::Wait;
    DatabaseOutcome outcome;
  };
  void run(size_t index, const Open& open, const Prepare& prepare, const Write& write);
  std::mutex lock_;
  std::condition_variable changed_;
  std::map<size_t, Slot> slots_;
  std::vector<size_t> endedOrder_;
  std::vector<std::thread> threads_;
};

}  // namespace mercalis
