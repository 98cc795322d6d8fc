/*
 * Runs SQL through the query's own transaction, which the caller must have assigned. Both routines
 * first end whatever that transaction was doing; a read then leaves it active, while a change
 * commits.
 */
#include "screens/promotions/Statements.h"

#include "data/TKestIBDatabase.h"
#include "data/TKestIBQuery.h"
#include "data/TKestIBTransaction.h"

namespace mercalis {

void openQuery(TKestIBQuery& query, const QString& sql, const BindParams& bind) {
  query.Transaction->setActive(false);
  query.Transaction->setActive(true);
  query.Close();
  query.SQL().setText(sql);
  if (bind) bind(query);
  query.Open();
}

void runStatement(TKestIBQuery& query, const QString& sql, const BindParams& bind) {
  query.Transaction->setActive(false);
  query.Transaction->StartTransaction();
  query.Close();
  query.SQL().setText(sql);
  // Binding waits for the SQL text, which defines the parameters; an empty function skips it.
  if (bind) bind(query);
  query.ExecSQL();
  query.Transaction->Commit();
}

void pointConnectionAt(TKestIBDatabase& connection, const QString& databaseName) {
  connection.Close();
  connection.setDatabaseName(databaseName);
  connection.Open();
}

}  // namespace mercalis
