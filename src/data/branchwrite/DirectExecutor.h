#pragma once
// A database's part of a change directly on the engine: one transaction that waits for a held
// row a few seconds at most, started as soon as the executor is made, each text prepared once.
// Made ready beforehand (prepareFor), the id and the statements go as one EXECUTE BLOCK whose
// parameters take the types the database described for the statements' own, with the row
// checks inside it: one round trip, then the commit. Without (or with a value no block
// parameter takes: a BLOB), one statement after another, the row count asked only of those
// that must change rows. A kept
// attachment whose connection turns out gone before the commit was sent is replaced by a fresh
// one once, and the change written there from the start: nothing of it had been committed.
#include <functional>
#include <map>
#include <optional>
#include <memory>

#include "data/branchwrite/BranchExecutor.h"
#include "data/branchwrite/KeptAttachments.h"

namespace mercalis {

class DirectExecutor : public BranchExecutor {
 public:
  using Fresh = std::function<std::unique_ptr<DirectSession>()>;  // raises NotConnected
  // keptIn: where the session goes back after the change, under key (null: closed).
  DirectExecutor(std::unique_ptr<DirectSession> session, int lockTimeoutSeconds, Fresh fresh, KeptAttachments* keptIn,
                 QString key);
  ~DirectExecutor() override;
  QString check(const WritePlan& plan, bool replaying) override;
  bool apply(const QString& operationId, const std::vector<PlannedStatement>& statements) override;
  void prepareFor(const QString& operationId, const std::vector<PlannedStatement>& statements) override;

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
  bool write(const QString& operationId, const std::vector<PlannedStatement>& statements);
  void writeBlock(const std::vector<PlannedStatement>& statements);
  void writeInTurn(const QString& operationId, const std::vector<PlannedStatement>& statements);
  // A kept session found gone before the commit went out replaced by a fresh one; false when
  // that is not the case.
  bool renew();

  std::unique_ptr<DirectSession> session_;
  int lockTimeout_;
  Fresh fresh_;
  KeptAttachments* keptIn_;
  QString key_;
  std::unique_ptr<fb::TransactionHandle> transaction_;
  std::map<QString, Prepared> prepared_;  // ended before the transaction
  struct Block {
    std::unique_ptr<fb::StatementHandle> handle;
    QVariantList values;
    QString operationId;
    const std::vector<PlannedStatement>* statements = nullptr;
  };
  std::optional<Block> block_;
  bool committing_ = false;  // the commit was sent: whatever follows, no second try
};

}  // namespace mercalis
