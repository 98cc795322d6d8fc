#pragma once
// The screens' calling orders around one statement, each written once: a read runs in a fresh
// transaction that its Open ends; a change runs in a transaction of its own, committed.
#include <QString>

namespace mercalis {

class TKestIBDatabase;
class TKestIBQuery;

// Disconnects, names the database and connects again.
void reconnect(TKestIBDatabase& database, const QString& databaseName);
// The query's transaction inactive and active again, the query closed, the statement set;
// the caller sets the parameters and opens.
void beginRead(TKestIBQuery& query, const QString& sql);
// The query's transaction inactive and started again, the query closed, the statement set;
// the caller sets the parameters and runs commitChange (or ExecSQL more than once first).
void beginChange(TKestIBQuery& query, const QString& sql);
// Executes, commits, and leaves the transaction inactive.
void commitChange(TKestIBQuery& query);

}  // namespace mercalis
