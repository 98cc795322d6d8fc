#include "data/branchwrite/BranchWriter.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "data/DatabaseAction.h"
#include "data/branchwrite/BranchExecutor.h"
#include "platform/settings/ZelSettings.h"

namespace mercalis {

bool rowInUse(const QString& engineMessage) {
  const QString m = engineMessage.toLower();
  for (const char* sign : {"lock conflict", "deadlock", "update conflicts with concurrent update", "lock time-out"})
    if (m.contains(QLatin1String(sign))) return true;
  return false;
}

BranchWriter::BranchWriter(QStringList loginParams, Progress progress)
    : login_(std::move(loginParams)), progress_(std::move(progress)), lockTimeout_(ZelSettings::read().lockTimeout) {}

std::vector<DatabaseOutcome> BranchWriter::write(const WritePlan& plan, const std::vector<DatabaseOutcome>& earlier,
                                                 bool replaying, const Hooks& hooks) const {
  const size_t n = plan.databases.size();
  std::vector<DatabaseOutcome> outcomes(n);
  std::vector<bool> done(n, false);
  for (size_t i = 0; i < n && i < earlier.size(); ++i)
    if (settled(earlier[i].state)) {
      outcomes[i] = earlier[i];
      done[i] = true;
    }
  bool ready = false, checked = false;
  std::vector<size_t> unheard;  // ended before ready
  const auto ended = [&](size_t i) {
    if (!ready)
      unheard.push_back(i);
    else if (hooks.done)
      hooks.done(i, outcomes[i]);
  };
  const auto passed = [&] {
    if (ready) return;
    try {
      if (hooks.ready) hooks.ready();
    } catch (const std::exception& e) {
      throw Refused(messageOf(e));
    }
    ready = true;
    for (size_t i : unheard)
      if (hooks.done) hooks.done(i, outcomes[i]);
    unheard.clear();
  };
  // One after another until a database has checked the values and the change is recorded (the
  // head office first, as always); then the rest at once, each on its own connection, so a silent
  // branch costs its own wait, not the sum of all. Through the web server they stay in turn: its
  // wait window and its client belong to this thread.
  const bool inTurn = ZelSettings::read().webServerActive;
  size_t next = 0;
  for (; next < n && (!checked || inTurn); ++next) {
    if (done[next]) continue;
    outcomes[next] = writeOne(plan, next, replaying, checked, passed);
    ended(next);
  }
  std::vector<size_t> left;
  for (size_t i = next; i < n; ++i)
    if (!done[i]) left.push_back(i);
  writeAtOnce(plan, left, replaying, outcomes, ended);
  return outcomes;
}

void BranchWriter::writeAtOnce(const WritePlan& plan, const std::vector<size_t>& indexes, bool replaying,
                               std::vector<DatabaseOutcome>& outcomes, const std::function<void(size_t)>& ended) const {
  if (indexes.empty()) return;
  QStringList waiting;
  for (size_t i : indexes) waiting << plan.databases[i].target;
  if (progress_) progress_(waiting);
  std::mutex lock;
  std::condition_variable finished;
  std::vector<size_t> ready;  // ended, not yet told
  std::vector<std::thread> workers;
  workers.reserve(indexes.size());
  const QString action = DatabaseAction::current();
  for (size_t i : indexes)
    workers.emplace_back([&, i] {
      DatabaseAction sameAction(action);  // its waits named as the clerk's action
      bool checked = true;                // the values passed already
      DatabaseOutcome outcome = writeOne(plan, i, replaying, checked, [] {}, false);
      std::lock_guard<std::mutex> guard(lock);
      outcomes[i] = std::move(outcome);
      ready.push_back(i);
      finished.notify_one();
    });
  const auto joinAll = [&] {
    for (std::thread& worker : workers) worker.join();
  };
  // This thread tells of each database as it ends, in the order they end; the summary keeps the
  // catalogue's order.
  try {
    for (size_t told = 0; told < indexes.size();) {
      std::vector<size_t> now;
      {
        std::unique_lock<std::mutex> guard(lock);
        finished.wait(guard, [&] { return !ready.empty(); });
        now.swap(ready);
      }
      for (size_t i : now) {
        waiting.removeAll(plan.databases[i].target);
        ended(i);
        ++told;
      }
      if (progress_ && !waiting.isEmpty()) progress_(waiting);
    }
  } catch (...) {
    joinAll();  // the databases under way end as they would
    throw;
  }
  joinAll();
}

DatabaseOutcome BranchWriter::writeOne(const WritePlan& plan, size_t index, bool replaying, bool& checked,
                                       const std::function<void()>& passed, bool tell) const {
  const DatabasePlan& database = plan.databases[index];
  DatabaseOutcome outcome{database.target, WriteState::Rejected, {}};
  if (tell && progress_) progress_({database.target});
  try {
    std::unique_ptr<BranchExecutor> executor = openBranch(database.connection, login_, lockTimeout_);
    if (!checked) {
      if (const QString problem = executor->check(plan, replaying); !problem.isEmpty()) throw Refused(problem);
      passed();
      checked = true;
    }
    const bool now = executor->apply(plan.intent.id, database.statementsFor(replaying));
    outcome.state = WriteState::Written;
    if (!now) outcome.message = QStringLiteral("A loja já tinha esta alteração.");
  } catch (const Refused&) {
    throw;
  } catch (const NotConnected& e) {
    outcome = {database.target, WriteState::NotReached, e.message()};
  } catch (const RowsMissing& e) {
    static const std::map<RowsMissing::Why, WriteState> states = {{RowsMissing::Why::NoProduct, WriteState::NoProduct},
                                                                  {RowsMissing::Why::ChangedSince, WriteState::ChangedSince},
                                                                  {RowsMissing::Why::Refused, WriteState::Rejected}};
    outcome = {database.target, states.at(e.why), e.message()};
  } catch (const CommitLost& e) {
    outcome = {database.target, WriteState::Unconfirmed, e.message()};
  } catch (const std::exception& e) {
    const QString message = messageOf(e);
    outcome = {database.target, rowInUse(message) ? WriteState::InUse : WriteState::Rejected, message};
  }
  return outcome;
}

}  // namespace mercalis
