/*
 * Reads single values through a short-lived connection, chooses the support database's connection
 * string, and filters digits out of text. The query helper copies the caller's database name and
 * parameters instead of using its connection, so the caller's transactions are not involved.
 */
#include "util/SupportFiles.h"

#include "data/QueryRuns.h"
#include "data/TKestIBDatabase.h"
#include "data/TKestIBQuery.h"
#include "data/TKestIBTransaction.h"
#include "platform/settings/ZelSettings.h"
#include "plugin/Branch.h"

namespace mercalis {

QString QueryScalar(const TKestIBDatabase& connection, const QString& sql) {
  // Database, transaction and query are declared in this order so that they are destroyed in
  // reverse, the query before the two objects it points to.
  TKestIBDatabase database(QStringLiteral("QueryScalarDatabase"));
  database.LoginPrompt = false;
  database.setDatabaseName(connection.DatabaseName());
  database.Params() = connection.Params();
  database.Open();
  TKestIBTransaction transaction(&database);
  TKestIBQuery query(QStringLiteral("QueryScalarQuery"));
  query.Database = &database;
  query.Transaction = &transaction;
  openRead(transaction, query, sql);
  return query.IsEmpty() || query.fieldCount() == 0 ? QString() : query.fieldAt(0).AsString();
}

QString SupportDatabasePath() {
  const ZelSettings settings = ZelSettings::read();
  if (!settings.dbSuporte.isEmpty()) return settings.dbSuporte;
  return connectionString(settings.databaseServer,
                          mapCataloguePath(supportDatabaseDefaultPath(), settings.databaseRoot));
}

QString DigitsOnly(const QString& text) {
  QString digits;
  digits.reserve(text.size());
  // The comparison admits only ASCII digits, where QChar::isDigit would also accept those of other
  // scripts; "12.3-a4" gives "1234".
  for (QChar c : text)
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digits.append(c);
  return digits;
}

}  // namespace mercalis
