#pragma once
// A database's part of a change directly on the engine: one transaction that waits for a held
// row a few seconds at most, each text prepared once, the row count asked only of the statements
// that must change rows.
#include <map>
#include <memory>

#include "data/branchwrite/BranchExecutor.h"

namespace mercalis {

class TKestIBDatabase;

class DirectExecutor : public BranchExecutor {
 public:
  DirectExecutor(std::unique_ptr<TKestIBDatabase> database, int lockTimeoutSeconds);
  ~DirectExecutor() override;
  QString check(const WritePlan& plan, bool replaying) override;
  bool apply(const QString& operationId, const std::vector<PlannedStatement>& statements) override;

 private:
  struct Prepared {
    std::unique_ptr<fb::StatementHandle> handle;
    QStringList names;
    std::vector<fb::ParameterShape> shapes;
  };
  Prepared& prepare(const QString& sql);
  fb::TransactionHandle& transaction();
  QVariantList valuesFor(const Prepared& p, const PlannedStatement& s) const;
  uint64_t count(const PlannedStatement& s);

  std::unique_ptr<TKestIBDatabase> database_;
  // Kept here: a call abandoned for want of an answer closes the database's own.
  std::shared_ptr<fb::AttachmentHandle> attachment_;
  int lockTimeout_;
  std::unique_ptr<fb::TransactionHandle> transaction_;
  std::map<QString, Prepared> prepared_;  // ended before the transaction
};

}  // namespace mercalis
