/*
 * Builds the SQL text for writing one row, either as a plain insert or as a merge that can be
 * repeated over a row already there. Values appear only as parameters named after their columns,
 * while table and column names are joined in unchanged and must already be valid SQL.
 */
#include "util/InsertSql.h"

namespace mercalis {
namespace {

QString parameterList(const QStringList& columns) {
  QStringList parameters;
  for (const QString& column : columns) parameters << QLatin1Char(':') + column;
  return parameters.join(QStringLiteral(", "));
}

// Columns K and L with prefix "t." and separator " and " give "t.K = :K and t.L = :L".
QString assignments(const QStringList& columns, const QString& prefix, const QString& separator) {
  QStringList parts;
  for (const QString& column : columns) parts << prefix + column + QStringLiteral(" = :") + column;
  return parts.join(separator);
}

}  // namespace

QString insertSql(const QString& table, const QStringList& columns) {
  return QStringLiteral("insert into ") + table + QStringLiteral(" (") + columns.join(QStringLiteral(", ")) +
         QStringLiteral(") values (") + parameterList(columns) + QLatin1Char(')');
}

QString rewriteSql(const QString& table, const QStringList& columns, const QStringList& keys,
                   const QStringList& updated) {
  // rdb$database has exactly one row, so the merge considers the new row once. The keys must not
  // be empty, or the "on" clause has no condition.
  QString sql = QStringLiteral("merge into ") + table + QStringLiteral(" t using rdb$database on ") +
                assignments(keys, QStringLiteral("t."), QStringLiteral(" and "));
  if (!updated.isEmpty()) sql += QStringLiteral(" when matched then update set ") + assignments(updated, {}, QStringLiteral(", "));
  return sql + QStringLiteral(" when not matched then insert (") + columns.join(QStringLiteral(", ")) +
         QStringLiteral(") values (") + parameterList(columns) + QLatin1Char(')');
}

}  // namespace mercalis
