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
#include "util/IntentValues.h"

namespace mercalis::test {

inline std::vector<PendingOperation> openRecords(const TestDatabaseSet& set) {
  TKestIBDatabase support(QStringLiteral("IBPendencias"));
  connectSupportAs(support, {"user_name=" + set.user(), "password=" + set.password()});
  return PendingRecord(support).openOperations();
}

// The summary, or why there was nothing to complete.
inline QString completeTheOpenRecord(const TestDatabaseSet& set) {
  const QStringList login{"user_name=" + set.user(), "password=" + set.password()};
  TKestIBDatabase support(QStringLiteral("IBPendencias"));
  connectSupportAs(support, login);
  PendingRecord record(support);
  const std::vector<PendingOperation> open = record.openOperations();
  if (open.size() != 1) return QStringLiteral("%1 registros abertos").arg(open.size());
  record.claim(open[0].intent.id);
  QWidget screen;
  BranchChange change(screen, login);
  return change.complete(open[0], planOf(open[0].intent, catalogueConnection));
}

}  // namespace mercalis::test
