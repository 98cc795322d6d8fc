/*
 * Carries a write plan to several databases and keeps its state in operation_, so that a later run
 * can go on from it. run decides whether a plan continues the unfinished operation or starts a new
 * one, and complete loads a recorded one; both hand over to runOperation, which writes through
 * BranchWriter, builds the summary and updates the support database. The outcomes of one write are
 * passed into the next, which is how a retry knows what is done.
 */
#include "util/BranchChange.h"

#include <QUuid>

#include "data/DatabaseAction.h"
#include "data/SupportConnection.h"
#include "data/TKestIBDatabase.h"
#include "data/branchwrite/BranchWriter.h"
#include "platform/Error.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/widgets/WorkProgress.h"

namespace mercalis {
namespace {

// Compares by position: the same databases in another order count as different targets, and run
// then starts a new operation.
bool sameTargets(const WritePlan& a, const WritePlan& b) {
  if (a.databases.size() != b.databases.size()) return false;
  for (size_t i = 0; i < a.databases.size(); ++i)
    if (a.databases[i].connection != b.databases[i].connection) return false;
  return true;
}

}  // namespace

BranchChange::BranchChange(QWidget& screen, QStringList loginParams, Progress progress)
    : screen_(screen), login_(std::move(loginParams)), progress_(std::move(progress)) {}

bool BranchChange::unfinished() const { return !operation_.id.isEmpty() && !allWritten(operation_.outcomes); }

void BranchChange::forget() {
  operation_ = {};
  recorded_ = false;
}

bool BranchChange::run(const WritePlan& plan, const QString& successMessage) {
  const bool sameChange = unfinished() && plan.operation == operation_.plan.operation &&
                          plan.codes == operation_.plan.codes && sameTargets(plan, operation_.plan);
  bool rewriteWritten = false;
  if (sameChange) {
    // Same operation, codes and targets but other values: the databases already written must be
    // written again, or they would keep the old values.
    rewriteWritten = !plan.sameChangeAs(operation_.plan);
  } else {
    forget();
    operation_.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    operation_.user = parameterLineValue(login_, QStringLiteral("user_name"));
  }
  // Kept for a refusal: a retry refused for its new values goes back to the earlier plan and time
  // and can still be continued.
  const PendingOperation before = operation_;
  operation_.plan = plan;
  operation_.at = QDateTime::currentDateTime();
  QString summary;
  try {
    summary = runOperation(rewriteWritten, successMessage);
  } catch (const BranchWriter::Refused& refused) {
    // Nothing was written: a new change is forgotten, a retry stays as it was.
    if (sameChange)
      operation_ = before;
    else
      forget();
    Dialogs::error(refused.message());
    return false;
  }
  if (!summary.isEmpty()) {
    if (allWritten(operation_.outcomes))
      Dialogs::information(summary);
    else
      Dialogs::error(summary);
  }
  return allWritten(operation_.outcomes);
}

QString BranchChange::complete(const PendingOperation& operation) {
  operation_ = operation;
  // Makes runOperation update the support record even when this run writes everything.
  recorded_ = true;
  return runOperation(false, QStringLiteral("Pendência completada: gravado em todas as lojas."));
}

QString BranchChange::runOperation(bool rewriteWritten, const QString& successMessage) {
  DatabaseAction action(operation_.plan.operation);  // a silent server is waited for once, not per branch
  {
    WorkProgress line(screen_);  // the busy cursor, and the line when the screen has none of its own
    BranchWriter writer(login_, [&](const QString& target) {
      if (progress_)
        progress_(target);
      else
        line.show(QStringLiteral("Gravando na loja ") + target);
    });
    operation_.outcomes = writer.write(operation_.plan, operation_.outcomes, rewriteWritten);
    // The empty name tells the screen's own line that the writing is over.
    if (progress_) progress_({});
  }
  QString summary = writeSummary(operation_.outcomes, successMessage);
  // A change written everywhere at once needs no record; one that was recorded loses it when a
  // retry finishes it.
  if (allWritten(operation_.outcomes) && !recorded_) return summary;
  // A failure here does not undo the databases written: it only adds to the summary, and only
  // while something is still pending.
  try {
    TKestIBDatabase support(QStringLiteral("IBPendencias"));
    connectSupportDatabase(support);
    PendingWrites(support).record(operation_);
    recorded_ = !allWritten(operation_.outcomes);
  } catch (const std::exception& e) {
    if (!allWritten(operation_.outcomes))
      summary += QStringLiteral("\n\nA pendência não pôde ser registrada no banco de suporte: ") + messageOf(e);
  }
  return summary;
}

}  // namespace mercalis
