#include "data/branchwrite/DirectExecutor.h"

#include "data/TKestIBDatabase.h"
#include "data/branchwrite/ChangeBlock.h"
#include "platform/dataset/DataSet.h"

namespace mercalis {
namespace {

// The type of a block's parameter that takes what the database described; none for one that
// no plain type holds as it came (a BLOB).
std::optional<QString> blockType(const fb::ParameterShape& shape) {
  using Kind = fb::ParameterShape::Kind;
  const bool scaled = shape.scale < 0;
  switch (shape.kind) {
    case Kind::Text:
      if (shape.length == 0 || shape.length > 32765) return std::nullopt;
      return QStringLiteral("varchar(%1) character set WIN1252").arg(shape.length);
    case Kind::SmallInt: return scaled ? QStringLiteral("numeric(4, %1)").arg(-shape.scale) : QStringLiteral("smallint");
    case Kind::Integer: return scaled ? QStringLiteral("numeric(9, %1)").arg(-shape.scale) : QStringLiteral("integer");
    case Kind::BigInt: return scaled ? QStringLiteral("numeric(18, %1)").arg(-shape.scale) : QStringLiteral("bigint");
    case Kind::Float: return QStringLiteral("double precision");
    case Kind::Date: return QStringLiteral("date");
    case Kind::Time: return QStringLiteral("time");
    case Kind::Timestamp: return QStringLiteral("timestamp");
    default: return std::nullopt;
  }
}

struct NoBlockType {};

}  // namespace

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
  block_.reset();
  prepared_.clear();
  transaction_.reset();  // rolled back when still open
  if (keptIn_) keptIn_->giveBack(key_, std::move(session_));
}

bool DirectExecutor::renew() {
  if (!session_->kept || committing_ || !session_->attachment->lost()) return false;
  block_.reset();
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

void DirectExecutor::prepareFor(const QString& operationId, const std::vector<PlannedStatement>& statements) {
  try {
    Block block{nullptr, {}, operationId, &statements};
    QStringList parameters;
    const QString body = changeBlockBody(operationId, statements,
                                         [&](const PlannedStatement& from, const QString& sql, int position, const QString& name) {
                                           const std::vector<fb::ParameterShape>& shapes = prepare(sql).shapes;
                                           const std::optional<QString> type =
                                               size_t(position) < shapes.size() ? blockType(shapes[size_t(position)]) : std::nullopt;
                                           if (!type) throw NoBlockType{};
                                           block.values << from.valueOf(name);
                                           parameters << QStringLiteral("p%1 %2 = ?").arg(parameters.size()).arg(*type);
                                           return QStringLiteral(":p%1").arg(parameters.size() - 1);
                                         });
    const QString head = parameters.isEmpty() ? QStringLiteral("execute block as ")
                                              : QStringLiteral("execute block (%1) as ").arg(parameters.join(QStringLiteral(", ")));
    block.handle = std::make_unique<fb::StatementHandle>(*session_->attachment, transaction(), head + body);
    block_ = std::move(block);
  } catch (const NoBlockType&) {
    // one statement after another
  } catch (const std::exception&) {
    // shown again by apply
  }
}

bool DirectExecutor::write(const QString& operationId, const std::vector<PlannedStatement>& statements) {
  const bool inOne = block_ && block_->operationId == operationId && block_->statements == &statements;
  try {
    if (inOne)
      writeBlock(statements);
    else
      writeInTurn(operationId, statements);
  } catch (const std::exception& e) {
    if (!heldAlready(messageOf(e))) throw;
    block_.reset();
    prepared_.clear();
    transaction_->rollback();
    return false;
  }
  block_.reset();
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

void DirectExecutor::writeBlock(const std::vector<PlannedStatement>& statements) {
  try {
    block_->handle->executeOnly(block_->values);
  } catch (const Error& e) {
    if (std::optional<RowsMissing> missing = rowsMissingIn(e.message(), statements)) throw *missing;
    throw;
  }
}

void DirectExecutor::writeInTurn(const QString& operationId, const std::vector<PlannedStatement>& statements) {
  prepare(operationMarkSql()).handle->executeOnly({operationId});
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
}

}  // namespace mercalis
