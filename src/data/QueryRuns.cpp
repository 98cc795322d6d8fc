/*
 * Puts a transaction and its query into a known state before a statement, and turns a connection
 * that stays closed into an error.
 */
#include "data/QueryRuns.h"

#include "data/TKestIBDatabase.h"
#include "data/TKestIBQuery.h"
#include "data/TKestIBTransaction.h"
#include "platform/Error.h"

namespace mercalis {

void openRead(TKestIBTransaction& transaction, TKestIBQuery& query, const QString& sql) {
  // Ends whatever transaction is still active, so that the read starts in a new one.
  transaction.setActive(false);
  transaction.setActive(true);
  query.Close();
  query.SQL().Clear();
  query.SQL().setText(sql);
  query.Open();
}

void beginChange(TKestIBTransaction& transaction, TKestIBQuery& query, const QString& sql) {
  transaction.setActive(false);
  transaction.StartTransaction();
  query.Close();
  query.SQL().Clear();
  query.SQL().setText(sql);
}

void openConnection(TKestIBDatabase& database) {
  database.Open();
  if (!database.Connected())
    throw Error(QStringLiteral("Não foi possível conectar a %1.").arg(database.DatabaseName()));
}

}  // namespace mercalis
