#include "data/branchwrite/BranchWriter.h"

#include <map>
#include <optional>

#include "data/branchwrite/BranchExecutor.h"
#include "data/branchwrite/DatabasesAtOnce.h"
#include "data/branchwrite/FirstConnects.h"
#include "platform/settings/ZelSettings.h"

namespace mercalis {

bool rowInUse(const QString& engineMessage) {
  const QString m = engineMessage.toLower();
  for (const char* sign : {"lock conflict", "deadlock", "update conflicts with concurrent update", "lock time-out"})
    if (m.contains(QLatin1String(sign))) return true;
  return false;
}

namespace {

// What a step's failure makes of the database's outcome; none when it succeeded. A value that
// does not fit leaves as Refused.
std::optional<DatabaseOutcome> failureOf(const QString& target, const std::function<void()>& step) {
  try {
    step();
    return std::nullopt;
  } catch (const BranchWriter::Refused&) {
    throw;
  } catch (const NotConnected& e) {
    return DatabaseOutcome{target, WriteState::NotReached, e.message()};
  } catch (const RowsMissing& e) {
    static const std::map<RowsMissing::Why, WriteState> states = {{RowsMissing::Why::NoProduct, WriteState::NoProduct},
                                                                  {RowsMissing::Why::ChangedSince, WriteState::ChangedSince},
                                                                  {RowsMissing::Why::Refused, WriteState::Rejected}};
    return DatabaseOutcome{target, states.at(e.why), e.message()};
  } catch (const CommitLost& e) {
    return DatabaseOutcome{target, WriteState::Unconfirmed, e.message()};
  } catch (const std::exception& e) {
    const QString message = messageOf(e);
    return DatabaseOutcome{target, rowInUse(message) ? WriteState::InUse : WriteState::Rejected, message};
  }
}

// The values checked as this database describes its statements: Refused when one does not fit.
void checkValues(BranchExecutor& executor, const WritePlan& plan, bool replaying) {
  if (const QString problem = executor.check(plan, replaying); !problem.isEmpty()) throw BranchWriter::Refused(problem);
}

DatabaseOutcome written(const DatabasePlan& database, BranchExecutor& executor, const QString& id, bool replaying) {
  bool now = true;
  if (std::optional<DatabaseOutcome> failure =
          failureOf(database.target, [&] { now = executor.apply(id, database.statementsFor(replaying)); }))
    return *failure;
  return {database.target, WriteState::Written, now ? QString() : QStringLiteral("A loja já tinha esta alteração.")};
}

}  // namespace

struct BranchWriter::Run {
  const WritePlan& plan;
  bool replaying;
  const Hooks& hooks;
  std::vector<DatabaseOutcome> outcomes;
  std::vector<bool> settledBefore;
  bool ready = false;
  std::vector<size_t> unheard;  // ended before ready

  const DatabasePlan& database(size_t i) const { return plan.databases[i]; }
  // The database ended with this outcome: told now, or once the change is ready.
  void ended(size_t i, DatabaseOutcome outcome) {
    outcomes[i] = std::move(outcome);
    if (!ready)
      unheard.push_back(i);
    else if (hooks.done)
      hooks.done(i, outcomes[i]);
  }
  // The values passed: the ready hook (what it raises stops the change as Refused), then the
  // databases that ended before.
  void passed() {
    try {
      if (hooks.ready) hooks.ready();
    } catch (const std::exception& e) {
      throw Refused(messageOf(e));
    }
    ready = true;
    for (size_t i : unheard)
      if (hooks.done) hooks.done(i, outcomes[i]);
    unheard.clear();
  }
};

BranchWriter::BranchWriter(QStringList loginParams, Progress progress, KeptAttachments* kept, FirstConnects* first)
    : login_(std::move(loginParams)),
      progress_(std::move(progress)),
      kept_(kept),
      first_(first),
      lockTimeout_(ZelSettings::read().lockTimeout) {}

std::vector<DatabaseOutcome> BranchWriter::write(const WritePlan& plan, const std::vector<DatabaseOutcome>& earlier,
                                                 bool replaying, const Hooks& hooks) const {
  const size_t n = plan.databases.size();
  Run run{plan, replaying, hooks, std::vector<DatabaseOutcome>(n), std::vector<bool>(n, false)};
  for (size_t i = 0; i < n && i < earlier.size(); ++i)
    if (settled(earlier[i].state)) {
      run.outcomes[i] = earlier[i];
      run.settledBefore[i] = true;
    }
  // Through the web server the databases go in turn: its wait window and its client belong to
  // this thread.
  if (ZelSettings::read().webServerActive)
    writeInTurn(run);
  else
    writeAtOnce(run);
  return std::move(run.outcomes);
}

void BranchWriter::writeInTurn(Run& run) const {
  bool checked = false;
  for (size_t i = 0; i < run.outcomes.size(); ++i) {
    if (run.settledBefore[i]) continue;
    const DatabasePlan& database = run.database(i);
    if (progress_) progress_({database.target});
    std::unique_ptr<BranchExecutor> executor;
    std::optional<DatabaseOutcome> failure = failureOf(database.target, [&] {
      executor = openBranch(database.connection, login_, lockTimeout_);
      if (checked) return;
      checkValues(*executor, run.plan, run.replaying);
      run.passed();
      checked = true;
    });
    run.ended(i, failure ? *failure : written(database, *executor, run.plan.intent.id, run.replaying));
  }
}

void BranchWriter::writeAtOnce(Run& run) const {
  std::vector<size_t> unsettled;
  for (size_t i = 0; i < run.outcomes.size(); ++i)
    if (!run.settledBefore[i]) unsettled.push_back(i);
  if (unsettled.empty()) return;
  FirstConnects own;  // declared before the threads: it outlives them
  FirstConnects& first = first_ ? *first_ : own;
  const auto open = [&](size_t i) {
    DatabasesAtOnce::Opened opened;
    const DatabasePlan& database = run.database(i);
    if (std::optional<DatabaseOutcome> failure = failureOf(database.target, [&] {
          opened.executor = openBranch(database.connection, login_, lockTimeout_, kept_, &first);
          opened.problem = opened.executor->check(run.plan, run.replaying);
        })) {
      opened.executor.reset();
      opened.failure = *failure;
    }
    return opened;
  };
  const auto prepare = [&](size_t i, BranchExecutor& executor) {
    executor.prepareFor(run.plan.intent.id, run.database(i).statementsFor(run.replaying));
  };
  DatabasesAtOnce databases(unsettled, open, prepare, [&](size_t i, BranchExecutor& executor) {
    return written(run.database(i), executor, run.plan.intent.id, run.replaying);
  });
  // One after another until a database has checked the values and the change is recorded (the
  // head office first, as always); then the rest at once, so a silent branch costs its own
  // wait, not the sum of all.
  size_t next = 0;
  for (bool checked = false; next < unsettled.size() && !checked; ++next) {
    const size_t i = unsettled[next];
    const DatabasePlan& database = run.database(i);
    if (progress_) progress_({database.target});
    const std::optional<QString> problem = databases.opened(i);
    if (!problem) {
      run.ended(i, databases.ended(i));
      continue;
    }
    if (!problem->isEmpty()) throw Refused(*problem);
    run.passed();
    checked = true;
    databases.write({i});
    run.ended(i, databases.ended(i));
  }
  const std::vector<size_t> rest(unsettled.begin() + std::ptrdiff_t(next), unsettled.end());
  if (rest.empty()) return;
  QStringList waiting;
  for (size_t i : rest) waiting << run.database(i).target;
  if (progress_) progress_(waiting);
  databases.write(rest);
  // Each database is told of as it ends, in the order they end; the summary keeps the
  // catalogue's order.
  for (size_t told = 0; told < rest.size();) {
    for (size_t i : databases.nextEnded()) {  // the first ones were given already
      waiting.removeAll(run.database(i).target);
      run.ended(i, databases.outcome(i));
      ++told;
    }
    if (progress_ && !waiting.isEmpty()) progress_(waiting);
  }
}

}  // namespace mercalis
