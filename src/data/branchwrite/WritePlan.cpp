#include "data/branchwrite/WritePlan.h"

#include <QStringList>

#include "platform/Error.h"

namespace mercalis {

// The parameters are taken from the text once, here; SQL changed afterwards would no longer match
// them.
PlannedStatement::PlannedStatement(const QString& text, bool mustChange) : sql(text), mustChangeRows(mustChange) {
  params.rebuildFrom(sql);
}

TParam& PlannedStatement::param(const QString& name) {
  if (TParam* p = params.FindParam(name)) return *p;
  // A misspelt name stops the building of the plan instead of leaving a parameter unset.
  throw Error(QStringLiteral("Parameter '%1' not found").arg(name));
}

QVariant PlannedStatement::valueOf(const QString& name) const {
  const TParam* p = const_cast<TParams&>(params).FindParam(name);
  return !p || p->IsNull() ? QVariant() : p->Value();
}

FieldType PlannedStatement::typeOf(const QString& name) const {
  const TParam* p = const_cast<TParams&>(params).FindParam(name);
  return p ? p->DataType() : FieldType::Unknown;
}

DatabasePlan& WritePlan::addDatabase(const QString& target, const QString& connection) {
  DatabasePlan& database = databases.emplace_back();
  database.target = target;
  database.connection = connection;
  if (!intent.targets.contains(target)) intent.targets << target;
  return database;
}

const std::vector<PlannedStatement>& DatabasePlan::statementsFor(bool replaying) const {
  return replaying && !replay.empty() ? replay : statements;
}

QString guardedWhere(const QString& where, const std::vector<GuardedColumn>& guards) {
  QStringList parts{where};
  for (const GuardedColumn& g : guards)
    parts << QStringLiteral("(%1 is not distinct from :%2 or %1 is not distinct from :%3)").arg(g.column, g.oldParam, g.newParam);
  return parts.join(QStringLiteral(" and "));
}

}  // namespace mercalis
