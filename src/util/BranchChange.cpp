#include "util/BranchChange.h"

#include <QScopeGuard>
#include <future>

#include "data/DatabaseAction.h"
#include "data/TKestIBDatabase.h"
#include "data/TKestIBTransaction.h"
#include "data/branchwrite/BranchWriter.h"
#include "data/branchwrite/FirstConnects.h"
#include "platform/Error.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/settings/ZelSettings.h"
#include "platform/widgets/WorkProgress.h"
#include "plugin/Branch.h"

namespace mercalis {
namespace {

// A transaction of the support database started on a thread of its own while the databases
// are connected or written; the support connection is not used meanwhile. Through the web
// server there is nothing to start, and its client belongs to this thread: none.
using Begun = std::future<std::unique_ptr<TKestIBTransaction>>;

Begun beginAhead(const std::function<TKestIBDatabase&()>& support) {
  if (ZelSettings::read().webServerActive) return {};
  return std::async(std::launch::async, [support, action = DatabaseAction::current()] {
    DatabaseAction sameAction(action);
    auto transaction = std::make_unique<TKestIBTransaction>(&support());
    transaction->StartTransaction();
    return transaction;
  });
}

// The transaction begun ahead; none when there is none or it could not be begun (the record
// then starts its own, which says why).
std::unique_ptr<TKestIBTransaction> taken(Begun& begun) {
  if (!begun.valid()) return nullptr;
  try {
    return begun.get();
  } catch (const std::exception&) {
    return nullptr;
  }
}

}  // namespace

BranchChange::BranchChange(QWidget& screen, QStringList loginParams, Progress progress)
    : screen_(screen), login_(std::move(loginParams)), progress_(std::move(progress)) {
  idle_.setSingleShot(true);
  idle_.callOnTimeout([this] { kept_.closeIdle(); });
}

BranchChange::~BranchChange() = default;

TKestIBDatabase& BranchChange::support() {
  if (!support_) support_ = std::make_unique<TKestIBDatabase>(QStringLiteral("IBPendencias"));
  if (!support_->Connected()) connectSupportAs(*support_, login_);
  return *support_;
}

bool BranchChange::unfinished() const { return !plan_.intent.id.isEmpty() && !allSettled(outcomes_); }

bool BranchChange::run(WritePlan plan, const QString& successMessage) {
  const bool sameChange = unfinished() && plan.intent.sameChangeAs(plan_.intent);
  const WritePlan before = plan_;
  const std::vector<DatabaseOutcome> outcomesBefore = outcomes_;
  const bool recordedBefore = recorded_;
  if (sameChange) {
    plan.intent.id = plan_.intent.id;
  } else {
    plan.intent.id = newOperationId();
    outcomes_.clear();
    recorded_ = false;
  }
  plan_ = std::move(plan);
  QString summary;
  try {
    // A retry that finishes the change says so, with what the screen has to tell.
    const QString completed = QStringLiteral("A alteração pendente foi completada: gravado em todas as lojas.");
    summary = write(sameChange, !sameChange              ? successMessage
                                : successMessage.isEmpty() ? completed
                                                           : completed + u'\n' + successMessage);
  } catch (const BranchWriter::Refused& refused) {
    // Nothing was written: a new change is forgotten, a retry stays as it was.
    plan_ = sameChange ? before : WritePlan{};
    outcomes_ = sameChange ? outcomesBefore : std::vector<DatabaseOutcome>{};
    recorded_ = sameChange && recordedBefore;
    Dialogs::error(refused.message());
    return false;
  }
  if (!summary.isEmpty()) {
    if (allSettled(outcomes_))
      Dialogs::information(summary);
    else
      Dialogs::error(summary);
  }
  return allSettled(outcomes_);
}

QString BranchChange::complete(const PendingOperation& operation, WritePlan plan) {
  plan.intent.id = operation.intent.id;
  plan_ = std::move(plan);
  outcomes_ = operation.outcomes;
  recorded_ = true;
  return write(true, QStringLiteral("Pendência completada: gravado em todas as lojas."));
}

QString BranchChange::write(bool replaying, const QString& successMessage) {
  DatabaseAction action(kindText(plan_.intent.kind));  // a silent server is waited for once, the support's included
  std::vector<std::pair<size_t, DatabaseOutcome>> ended;
  openRecords_.reset();
  const auto keptFromNow = qScopeGuard([this] { idle_.start(kept_.idleLife()); });  // however the write ends
  // The record's transaction begun while the first database is connected, the states' while
  // the databases are written.
  // The support database's first connect and the databases' wait for a silent server once.
  FirstConnects first;
  const auto supportDatabase = [this, &first]() -> TKestIBDatabase& {
    if (!support_ || !support_->Connected()) first.connect(supportConnectionString(ZelSettings::read()), [this] { support(); });
    return support();
  };
  Begun record = recorded_ ? Begun{} : beginAhead(supportDatabase);
  Begun states = recorded_ ? beginAhead(supportDatabase) : Begun{};
  {
    WorkProgress line(screen_);  // the busy cursor, and the line when the screen has none of its own
    const auto tell = [&](const QStringList& targets) {
      const QString where = targets.size() == 1 ? QStringLiteral("na loja ") + targets.front()
                                                : QStringLiteral("nas lojas ") + targets.join(QStringLiteral(", "));
      if (progress_)
        progress_(where);
      else
        line.show(QStringLiteral("Gravando ") + where);
    };
    BranchWriter writer(login_, tell, &kept_, &first);
    BranchWriter::Hooks hooks;
    hooks.ready = [&] {
      if (recorded_) return;
      try {
        const std::unique_ptr<TKestIBTransaction> begun = taken(record);
        PendingRecord(support()).open(plan_.intent, begun.get());
      } catch (const std::exception& e) {
        throw Error(QStringLiteral("A alteração não pôde ser registrada no banco de suporte, e nada foi gravado "
                                   "em nenhuma loja:\n") + messageOf(e));
      }
      recorded_ = true;
      states = beginAhead(supportDatabase);
    };
    hooks.done = [&](size_t index, const DatabaseOutcome& outcome) { ended.emplace_back(index, outcome); };
    outcomes_ = writer.write(plan_, outcomes_, replaying, hooks);
    first.noteSilences();
    if (progress_) progress_({});
  }
  QString summary = writeSummary(outcomes_, successMessage);
  // No branch could be reached to check the values: the change is recorded now, to be completed.
  try {
    if (!recorded_ && !allSettled(outcomes_)) {
      const std::unique_ptr<TKestIBTransaction> begun = taken(record);
      PendingRecord(support()).open(plan_.intent, begun.get());
      recorded_ = true;
      for (size_t i = 0; i < outcomes_.size(); ++i) ended.emplace_back(i, outcomes_[i]);
    }
    const std::unique_ptr<TKestIBTransaction> begun = taken(states);
    if (recorded_) openRecords_ = PendingRecord(support()).update(plan_.intent.id, ended, begun.get());
  } catch (const std::exception& e) {
    summary += recorded_ ? QStringLiteral("\n\nO andamento não pôde ser anotado no banco de suporte (%1); "
                                          "as lojas serão conferidas antes de gravar de novo.").arg(messageOf(e))
                         : QStringLiteral("\n\nA pendência não pôde ser registrada no banco de suporte: ") + messageOf(e);
  }
  return summary;
}

}  // namespace mercalis
