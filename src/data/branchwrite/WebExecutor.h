#pragma once
// A database's part of a change through the web server, which runs each request on its own and
// reports no row counts: the id and every statement go as one EXECUTE BLOCK, so they commit
// together, and a statement that must change rows but does not raises inside it.
#include <memory>
#include <optional>

#include "data/branchwrite/BranchExecutor.h"

namespace mercalis {

class TKestIBDatabase;

class WebExecutor : public BranchExecutor {
 public:
  explicit WebExecutor(std::unique_ptr<TKestIBDatabase> database);
  ~WebExecutor() override;
  QString check(const WritePlan& plan, bool replaying) override;
  bool apply(const QString& operationId, const std::vector<PlannedStatement>& statements) override;

 private:
  std::unique_ptr<TKestIBDatabase> database_;
};

// The block: the id marked first, then each statement with its values written in (found by
// name), and the row checks; what it raises is read back by rowsMissingIn.
QString changeBlock(const QString& operationId, const std::vector<PlannedStatement>& statements);
// The failure a block's refusal stands for, when it is one of the block's own row checks.
std::optional<RowsMissing> rowsMissingIn(const QString& engineMessage, const std::vector<PlannedStatement>& statements);

}  // namespace mercalis
