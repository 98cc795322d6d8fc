#pragma once
// How the promotion screens run their statements on their own connection: a read in a fresh
// transaction, a change in its own transaction committed at once, and the connection re-pointed
// from one database to the next.
#include <QString>
#include <functional>

namespace mercalis {

class TKestIBDatabase;
class TKestIBQuery;

using BindParams = std::function<void(TKestIBQuery&)>;

// Transaction inactive and active again, the SQL set, the parameters bound, Open.
void openQuery(TKestIBQuery& query, const QString& sql, const BindParams& bind = {});
// Transaction started, the SQL set, the parameters bound, ExecSQL, Commit.
void runStatement(TKestIBQuery& query, const QString& sql, const BindParams& bind = {});
// Disconnects, takes the new database name and connects; the parameters stay.
void pointConnectionAt(TKestIBDatabase& connection, const QString& databaseName);

}  // namespace mercalis
