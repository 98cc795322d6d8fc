/*
 * Builds an insert statement whose columns and parameters come from one list, so they pair up by
 * position; table and column names go in as given, unquoted.
 */
#include "screens/registration/InsertSql.h"

namespace mercalis {

QString insertSql(const QString& table, const QStringList& columns) {
  QStringList parameters;
  for (const QString& column : columns) parameters << QLatin1Char(':') + column;
  return QStringLiteral("insert into ") + table + QStringLiteral(" (") + columns.join(QStringLiteral(", ")) +
         QStringLiteral(") values (") + parameters.join(QStringLiteral(", ")) + QLatin1Char(')');
}

}  // namespace mercalis
