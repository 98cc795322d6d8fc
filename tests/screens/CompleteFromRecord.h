#pragma once
// Completar as the pending screen runs it, without its window: the set's one open record read
// back from the support database, claimed, and its plan built again from the intent alone.
#include <QStringList>
#include <QWidget>

#include "data/TKestIBDatabase.h"
#include "data/branchwrite/PendingRecord.h"
#include "fixtures/TestDatabaseSet.h"
#include "screens/pending/ChangePlans.h"
#include "util/BranchChange.h"
#include "util/BranchConnections.h"

namespace mercalis::test {

inline std::vector<PendingOperation> openRecords(const TestDatabaseSet& set) {
  TKestIBDatabase support(QStringLiteral("IBPendencias"));
  connectSupportAs(support, {"user_name=" + set.user(), "password=" + set.password()});
  return PendingRecord(support).openOperations();
}

// Completar of one record with a login, as the pending screen runs it: claimed, its plan built
// again on the set's own connections, released. The outcomes; the summary into `summary`.
inline std::vector<DatabaseOutcome> completeRecord(const PendingOperation& operation, const QStringList& login,
                                                   QString* summary = nullptr) {
  TKestIBDatabase support(QStringLiteral("IBPendencias"));
  connectSupportAs(support, login);
  PendingRecord record(support);
  record.claim(operation.intent.id);
  QWidget screen;
  BranchChange change(screen, login);
  const QString text = change.complete(operation, planOf(operation.intent, BranchConnections(support)));
  record.release(operation.intent.id);
  if (summary) *summary = text;
  return change.outcomes();
}

// The summary, or why there was nothing to complete.
inline QString completeTheOpenRecord(const TestDatabaseSet& set) {
  const std::vector<PendingOperation> open = openRecords(set);
  if (open.size() != 1) return QStringLiteral("%1 registros abertos").arg(open.size());
  QString summary;
  completeRecord(open[0], {"user_name=" + set.user(), "password=" + set.password()}, &summary);
  return summary;
}

}  // namespace mercalis::test
