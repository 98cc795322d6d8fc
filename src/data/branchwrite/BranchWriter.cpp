#include "data/branchwrite/BranchWriter.h"

#include <map>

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
  std::vector<DatabaseOutcome> outcomes;
  bool ready = false, checked = false;
  std::vector<size_t> unheard;  // ended before ready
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
  for (size_t i = 0; i < plan.databases.size(); ++i) {
    if (i < earlier.size() && settled(earlier[i].state)) {
      outcomes.push_back(earlier[i]);
      continue;
    }
    outcomes.push_back(writeOne(plan, i, replaying, checked, passed));
    if (!ready)
      unheard.push_back(i);
    else if (hooks.done)
      hooks.done(i, outcomes.back());
  }
  return outcomes;
}

DatabaseOutcome BranchWriter::writeOne(const WritePlan& plan, size_t index, bool replaying, bool& checked,
                                       const std::function<void()>& passed) const {
  const DatabasePlan& database = plan.databases[index];
  DatabaseOutcome outcome{database.target, WriteState::Rejected, {}};
  if (progress_) progress_(database.target);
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
