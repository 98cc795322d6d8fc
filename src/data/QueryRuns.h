#pragma once
// The two ways the screens run a statement on a query and its transaction.
#include <QString>

namespace mercalis {

class TKestIBQuery;
class TKestIBTransaction;

// A read: the transaction inactive and active again, the query closed and cleared, the text set,
// opened (every row fetched).
void openRead(TKestIBTransaction& transaction, TKestIBQuery& query, const QString& sql);

// A change: the transaction inactive and started, the query closed and cleared, the text set.
// The caller then sets the parameters, runs ExecSQL and commits.
void beginChange(TKestIBTransaction& transaction, TKestIBQuery& query, const QString& sql);

}  // namespace mercalis
