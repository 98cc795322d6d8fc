/*
 * Wraps one statement in the transaction its query points to. A caller goes through beginRead or
 * beginChange, sets the parameters, and then opens the query or calls commitChange.
 */
#include "data/StatementSteps.h"

#include "data/TKestIBDatabase.h"
#include "data/TKestIBQuery.h"
#include "data/TKestIBTransaction.h"
#include "platform/Error.h"

namespace mercalis {
namespace {

TKestIBTransaction& transactionOf(TKestIBQuery& query) {
  // Both begin functions ask for the transaction first, so a query without one is left unchanged.
  if (!query.Transaction) throw Error(query.objectName() + QStringLiteral(": Transaction not assigned"));
  return *query.Transaction;
}

void setStatement(TKestIBQuery& query, const QString& sql) {
  query.Close();
  query.SQL().Clear();
  query.SQL().setText(sql);
}

}  // namespace

void reconnect(TKestIBDatabase& database, const QString& databaseName) {
  database.Close();
  database.setDatabaseName(databaseName);
  database.Open();
}

void beginRead(TKestIBQuery& query, const QString& sql) {
  TKestIBTransaction& transaction = transactionOf(query);
  transaction.setActive(false);
  transaction.setActive(true);
  setStatement(query, sql);
}

void beginChange(TKestIBQuery& query, const QString& sql) {
  TKestIBTransaction& transaction = transactionOf(query);
  transaction.setActive(false);
  transaction.StartTransaction();
  setStatement(query, sql);
}

void commitChange(TKestIBQuery& query) {
  // If this throws, neither the commit nor the deactivation runs; the transaction stays as it is
  // until the caller or the next begin call deactivates it.
  query.ExecSQL();
  TKestIBTransaction& transaction = transactionOf(query);
  transaction.Commit();
  transaction.setActive(false);
}

}  // namespace mercalis
