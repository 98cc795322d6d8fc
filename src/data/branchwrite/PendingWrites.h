#pragma once
// Changes not written everywhere, kept in the support database (PENDENCIAS_FILIAIS) so that
// they outlive the screen and the module: one row per target database of the change, with its
// state, its message and the statements it still needs.
#include <QDateTime>
#include <QString>
#include <vector>

#include "data/branchwrite/WriteOutcome.h"
#include "data/branchwrite/WritePlan.h"

namespace mercalis {

class TKestIBDatabase;

struct PendingOperation {
  QString id;
  QString user;
  QDateTime at;
  WritePlan plan;
  std::vector<DatabaseOutcome> outcomes;  // one per database of the plan
};

class PendingWrites {
 public:
  explicit PendingWrites(TKestIBDatabase& support);  // connected; not owned
  // Replaces the operation's rows in one transaction; a change written everywhere leaves none.
  void record(const PendingOperation& operation);
  std::vector<PendingOperation> all();  // oldest first
  int count();                          // operations with a database left

 private:
  TKestIBDatabase& support_;
};

}  // namespace mercalis
