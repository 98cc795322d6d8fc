#include "data/branchwrite/WebExecutor.h"

#include "data/TKestIBDatabase.h"
#include "data/TKestIBQuery.h"
#include "data/TKestIBTransaction.h"
#include "data/branchwrite/ChangeBlock.h"

namespace mercalis {
WebExecutor::WebExecutor(std::unique_ptr<TKestIBDatabase> database) : database_(std::move(database)) {}

WebExecutor::~WebExecutor() = default;

QString WebExecutor::check(const WritePlan& plan, bool replaying) {
  return firstValueProblem(plan, replaying, [](const QString&) { return nullptr; });  // the gateway describes nothing
}

bool WebExecutor::apply(const QString& operationId, const std::vector<PlannedStatement>& statements) {
  TKestIBTransaction transaction(database_.get());
  TKestIBQuery query(QStringLiteral("qryFiliais"));
  query.Database = database_.get();
  query.Transaction = &transaction;
  // The values are written in; outside its literals the block holds no colon, so nothing in it
  // is read as a parameter again.
  query.SQL().setText(changeBlock(operationId, statements));
  try {
    query.ExecSQL();
  } catch (const WebServerRefusal& refusal) {
    if (heldAlready(refusal.message())) return false;
    if (std::optional<RowsMissing> missing = rowsMissingIn(refusal.message(), statements)) throw *missing;
    throw;
  } catch (const std::exception& e) {
    throw CommitLost(messageOf(e));  // the request went out; whether it ran is not known
  }
  return true;
}

}  // namespace mercalis
