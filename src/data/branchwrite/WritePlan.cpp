/*
 * Builds the statements of a change and carries them to JSON and back, so that a plan can be
 * stored and run later. toJson() and databasePlanFromJson() work through mirrored helpers for
 * statements and values, so a new key needs a change on both sides. Parameters are made from the
 * SQL text, at first and again on reading back, and the stored values are then laid over them.
 * sameChangeAs() compares plans by that same JSON.
 */
#include "data/branchwrite/WritePlan.h"

#include <QJsonArray>
#include <QJsonDocument>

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

// The reference holds until the next addDatabase(), which may move the vector's elements, so fill
// one database before adding another.
DatabasePlan& WritePlan::addDatabase(const QString& target, const QString& connection) {
  DatabasePlan& database = databases.emplace_back();
  database.target = target;
  database.connection = connection;
  return database;
}

PlannedStatement rowReadBack(const QString& table, const QString& key, int64_t value) {
  // Table PRODUTOS and key CODIGO give "select CODIGO from PRODUTOS where CODIGO = :xCODIGO". Both
  // names go into the SQL as they are; only the value is bound.
  PlannedStatement readBack(QStringLiteral("select %1 from %2 where %1 = :x%1").arg(key, table));
  readBack.param(QStringLiteral("x") + key).setAsLargeInt(value);
  return readBack;
}

// An empty rewrite falls back on statements even when an earlier write is there. The reference
// points into this plan and lives no longer than it.
const std::vector<PlannedStatement>& DatabasePlan::statementsFor(bool holdsEarlierWrite) const {
  return holdsEarlierWrite && !rewrite.empty() ? rewrite : statements;
}

namespace {

// Values keep their type through the text form: dates and times as ISO text, numbers as JSON
// numbers (64-bit integers as text, which a double would round).
QJsonValue valueToJson(const TParam& p) {
  // Null has its own JSON form, so an empty text and a missing value stay different.
  if (p.IsNull()) return QJsonValue::Null;
  switch (p.DataType()) {
    case FieldType::Date: return p.Value().toDate().toString(Qt::ISODate);
    case FieldType::DateTime: return p.Value().toDateTime().toString(Qt::ISODateWithMs);
    case FieldType::Time: return p.Value().toTime().toString(Qt::ISODateWithMs);
    case FieldType::Float:
    case FieldType::Currency: return p.Value().toDouble();
    case FieldType::Boolean: return p.Value().toBool();
    case FieldType::String:
    case FieldType::Memo: return p.Value().toString();
    // As a double, 9007199254740993 would come back as 9007199254740992.
    default: return p.Value().toString();  // integers of every width
  }
}

QVariant valueFromJson(FieldType type, const QJsonValue& v) {
  if (v.isNull() || v.isUndefined()) return {};
  switch (type) {
    case FieldType::Date: return QDate::fromString(v.toString(), Qt::ISODate);
    case FieldType::DateTime: return QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
    case FieldType::Time: return QTime::fromString(v.toString(), Qt::ISODateWithMs);
    case FieldType::Float:
    case FieldType::Currency: return v.toDouble();
    case FieldType::Boolean: return v.toBool();
    case FieldType::String:
    case FieldType::Memo: return v.toString();
    default: return v.toString().toLongLong();
  }
}

QJsonObject statementToJson(const PlannedStatement& s) {
  QJsonArray params;
  for (const TParam& p : s.params.items())
    params.append(QJsonObject{{"name", p.Name()}, {"type", int(p.DataType())}, {"value", valueToJson(p)}});
  QJsonObject json{{"sql", s.sql}, {"params", params}};
  // Left out when false or empty; on reading, toBool() and toString() give the same defaults for a
  // missing key.
  if (s.mustChangeRows) json.insert("mustChangeRows", true);
  if (!s.noRowsMessage.isEmpty()) json.insert("noRowsMessage", s.noRowsMessage);
  return json;
}

PlannedStatement statementFromJson(const QJsonObject& json) {
  PlannedStatement s(json.value("sql").toString(), json.value("mustChangeRows").toBool());
  s.noRowsMessage = json.value("noRowsMessage").toString();
  // By position: a name the text repeats stands once per place, and only its first place is set.
  const QJsonArray params = json.value("params").toArray();
  std::vector<TParam>& items = s.params.items();
  // Stops at the shorter list: a stored parameter without a place in the text is dropped, and a
  // place without a stored one stays as built.
  for (qsizetype i = 0; i < params.size() && size_t(i) < items.size(); ++i) {
    const QJsonObject p = params[i].toObject();
    const auto type = FieldType(p.value("type").toInt());
    // An entry with neither type nor value is skipped, which leaves the parameter as the
    // constructor made it.
    if (type != FieldType::Unknown || !p.value("value").isNull()) items[size_t(i)].setValue(type, valueFromJson(type, p.value("value")));
  }
  return s;
}

QJsonArray statementsToJson(const std::vector<PlannedStatement>& statements) {
  QJsonArray list;
  for (const PlannedStatement& s : statements) list.append(statementToJson(s));
  return list;
}

std::vector<PlannedStatement> statementsFromJson(const QJsonValue& json) {
  std::vector<PlannedStatement> list;
  for (const QJsonValue& s : json.toArray()) list.push_back(statementFromJson(s.toObject()));
  return list;
}

}  // namespace

QJsonObject toJson(const DatabasePlan& plan) {
  QJsonObject json{{"target", plan.target},
                   {"connection", plan.connection},
                   {"statements", statementsToJson(plan.statements)}};
  // Without this key the reader gets an empty list, and statementsFor() then uses statements.
  if (!plan.rewrite.empty()) json.insert("rewrite", statementsToJson(plan.rewrite));
  if (plan.readBack) json.insert("readBack", statementToJson(*plan.readBack));
  return json;
}

DatabasePlan databasePlanFromJson(const QJsonObject& json) {
  DatabasePlan plan;
  plan.target = json.value("target").toString();
  plan.connection = json.value("connection").toString();
  plan.statements = statementsFromJson(json.value("statements"));
  plan.rewrite = statementsFromJson(json.value("rewrite"));
  if (json.contains("readBack")) plan.readBack = statementFromJson(json.value("readBack").toObject());
  return plan;
}

// Target, connection, rewrite form, read-back and the order of the databases count too; operation,
// codes and right do not.
bool WritePlan::sameChangeAs(const WritePlan& other) const {
  if (databases.size() != other.databases.size()) return false;
  for (size_t i = 0; i < databases.size(); ++i)
    if (toJson(databases[i]) != toJson(other.databases[i])) return false;
  return true;
}

}  // namespace mercalis
