#include "data/branchwrite/DirectExecutor.h"

#include "data/TKestIBDatabase.h"
#include "platform/dataset/DataSet.h"

namespace mercalis {

DirectExecutor::DirectExecutor(std::unique_ptr<DirectSession> session, int lockTimeoutSeconds, Fresh fresh,
                               KeptAttachments* keptIn, QString key)
    : session_(std::move(session)), lockTimeout_(lockTimeoutSeconds), fresh_(std::move(fresh)), keptIn_(keptIn),
      key_(std::move(key)) {
  // Starting the transaction is the first thing sent: a kept connection that is gone shows here.
  try {
    transaction();
  } catch (const std::exception&) {
    if (!renew()) throw;
    transaction();
  }
}

DirectExecutor::~DirectExecutor() {
  prepared_.clear();
  transaction_.reset();  // rolled back when still open
  if (keptIn_) keptIn_->giveBack(key_, std::move(session_));
}

bool DirectExecutor::renew() {
  if (!session_->kept || committing_ || !session_->attachment->lost()) return false;
  prepared_.clear();
  transaction_.reset();
  session_.reset();
  session_ = fresh_();
  return true;
}

fb::TransactionHandle& DirectExecutor::transaction() {
  if (!transaction_) transaction_ = std::make_unique<fb::TransactionHandle>(*session_->attachment, lockTimeout_);
  return *transaction_;
}

DirectExecutor::Prepared& DirectExecutor::prepare(const QString& sql) {
  Prepared& p = prepared_[sql];
  if (!p.handle) {
    const PositionalSql positional = toPositionalSql(sql);
    p.handle = std::make_unique<fb::StatementHandle>(*session_->attachment, transaction(), positional.text);
    p.names = positional.names;
    p.shapes = p.handle->parameterShapes();
  }
  return p;
}

QVariantList DirectExecutor::valuesFor(const Prepared& p, const PlannedStatement& s) const {
  QVariantList values;
  values.reserve(p.names.size());
  for (const QString& name : p.names) values << s.valueOf(name);
  return values;
}

QString DirectExecutor::check(const WritePlan& plan, bool replaying) {
  return firstValueProblem(plan, replaying, [this](const QString& sql) { return &prepare(sql).shapes; });
}

uint64_t DirectExecutor::count(const PlannedStatement& s) {
  PlannedStatement presence(s.presenceSql);
  for (TParam& p : presence.params.items()) p.setValue(s.typeOf(p.Name()), s.valueOf(p.Name()));
  Prepared& prepared = prepare(presence.sql);
  DataSet rows(QStringLiteral("presence"));
  prepared.handle->fetchAll(valuesFor(prepared, presence), rows);
  return rows.IsEmpty() ? 0 : uint64_t(rows.fieldAt(0).AsLargeInt());
}

bool DirectExecutor::apply(const QString& operationId, const std::vector<PlannedStatement>& statements) {
  try {
    return write(operationId, statements);
  } catch (const std::exception&) {
    if (!renew()) throw;
  }
  return write(operationId, statements);
}

bool DirectExecutor::write(const QString& operationId, const std::vector<PlannedStatement>& statements) {
  try {
    prepare(operationMarkSql()).handle->executeOnly({operationId});
  } catch (const std::exception& e) {
    if (!heldAlready(messageOf(e))) throw;
    prepared_.clear();
    transaction_->rollback();
    return false;
  }
  for (const PlannedStatement& s : statements) {
    const uint64_t meant = s.presenceSql.isEmpty() ? 0 : count(s);
    if (!s.presenceSql.isEmpty() && meant == 0) throw RowsMissing(noProductMessage(), RowsMissing::Why::NoProduct);
    Prepared& p = prepare(s.sql);
    if (!s.mustChangeRows) {
      p.handle->executeOnly(valuesFor(p, s));
      continue;
    }
    const uint64_t changed = p.handle->execute(valuesFor(p, s));
    if (changed == 0 && s.presenceSql.isEmpty())
      throw s.noRowsMessage.isEmpty() ? RowsMissing(noProductMessage(), RowsMissing::Why::NoProduct)
                                      : RowsMissing(s.noRowsMessage, RowsMissing::Why::Refused);
    if (changed < meant) throw RowsMissing(changedSinceMessage(), RowsMissing::Why::ChangedSince);
  }
  prepared_.clear();
  committing_ = true;
  try {
    transaction_->commit();
  } catch (const std::exception& e) {
    if (session_->attachment->lost()) throw CommitLost(messageOf(e));
    throw;
  }
  return true;
}

}  // namespace mercalis
