#include "util/BranchConnections.h"

#include "data/QueryRuns.h"
#include "data/TKestIBDatabase.h"
#include "data/TKestIBQuery.h"
#include "data/TKestIBTransaction.h"
#include "platform/Error.h"
#include "platform/settings/ZelSettings.h"
#include "plugin/Branch.h"

namespace mercalis {

BranchConnections::BranchConnections(TKestIBDatabase& support) {
  const ZelSettings settings = ZelSettings::read();
  TKestIBTransaction transaction(&support);
  TKestIBQuery query(QStringLiteral("qryFiliais"));
  query.Database = &support;
  query.Transaction = &transaction;
  try {
    openRead(transaction, query, QStringLiteral("Select Nome, Db From Filiais_PF"));
  } catch (const std::exception&) {
    return;
  }
  for (query.First(); !query.Eof(); query.Next())
    listed_.emplace(query.fieldAt(0).AsString().trimmed().toUpper(), mapHostDatabaseName(query.fieldAt(1).AsString().trimmed(), settings));
  transaction.setActive(false);
}

BranchConnections::BranchConnections(const std::vector<std::pair<QString, QString>>& listed) {
  const ZelSettings settings = ZelSettings::read();
  for (const auto& [name, db] : listed) listed_.emplace(name.trimmed().toUpper(), mapHostDatabaseName(db.trimmed(), settings));
}

QString BranchConnections::operator()(const QString& branchName) const {
  if (auto listed = listed_.find(branchName.trimmed().toUpper()); listed != listed_.end()) return listed->second;
  if (const std::optional<BranchId> branch = branchFromAnyName(branchName)) return BranchPath(*branch);
  throw Error(QStringLiteral("A loja \"%1\" não está no catálogo do conjunto.").arg(branchName.left(30)));
}

}  // namespace mercalis
