#pragma once
// The connection of a branch database by the name a change record gives it: the database that
// FILIAIS_PF (written by the set's administrator alone) lists under that name, else the set's
// own catalogue path of the branch. Never a connection string read from a change record.
#include <QString>
#include <map>
#include <utility>
#include <vector>

namespace mercalis {

class TKestIBDatabase;

class BranchConnections {
 public:
  // Reads FILIAIS_PF through the connected support database; a set without it uses the catalogue.
  explicit BranchConnections(TKestIBDatabase& support);
  BranchConnections() = default;  // the catalogue alone
  // FILIAIS_PF's rows already read (Nome, Db), then the catalogue.
  explicit BranchConnections(const std::vector<std::pair<QString, QString>>& listed);
  // Raises for a name that neither knows.
  QString operator()(const QString& branchName) const;

 private:
  std::map<QString, QString> listed_;  // upper-cased name -> its connection, mapped for this machine
};

}  // namespace mercalis
