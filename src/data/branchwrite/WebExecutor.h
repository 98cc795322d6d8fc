#pragma once
// A database's part of a change through the web server, which runs each request on its own and
// reports no row counts: the id and every statement go as one EXECUTE BLOCK, so they commit
// together, and a statement that must change rows but does not raises inside it.
#include <memory>

#include "data/branchwrite/BranchExecutor.h"
#include "data/branchwrite/ChangeBlock.h"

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

}  // namespace mercalis
