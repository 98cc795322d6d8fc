#pragma once
// The two ways the screens run a statement on a query and its transaction, and how they open a
// connection.
#include <QString>

namespace mercalis {

class TKestIBDatabase;
class TKestIBQuery;
class TKestIBTransaction;

// A read: the transaction inactive and active again, the query closed and cleared, the text set,
// opened (every row fetched).
void openRead(TKestIBTransaction& transaction, TKestIBQuery& query, const QString& sql);

// A change: the transaction inactive and started, the query closed and cleared, the text set.
// The caller then sets the parameters, runs ExecSQL and commits.
void beginChange(TKestIBTransaction& transaction, TKestIBQuery& query, const QString& sql);

// Opens the connection, and raises when it stays closed: in web-server mode a login the web
// server does not accept raises nothing of its own, and the statements would then go to a
// database that was never opened.
void openConnection(TKestIBDatabase& database);

}  // namespace mercalis
