#include "data/QueryRuns.h"

#include "data/TKestIBQuery.h"
#include "data/TKestIBTransaction.h"

namespace mercalis {

void openRead(TKestIBTransaction& transaction, TKestIBQuery& query, const QString& sql) {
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

}  // namespace mercalis
