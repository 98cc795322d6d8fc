#pragma once
// Where the databases of a set lie: every catalogue path of the chain mapped under one folder
// that stands for d:\zel, and the connection string of each on the embedded engine or a server.
#include <QString>
#include <optional>
#include <vector>

#include "plugin/Branch.h"

namespace mercalis::dbinit {

enum class DatabaseKind { Branch, Support, DistributionCentre };

// A distribution centre of the set: the name shown (CDS.DESCRICAO) and its folder below d:\zel\cds.
struct DistributionCentre {
  QString descricao;
  QString folder;
};
const std::vector<DistributionCentre>& distributionCentres();

struct DatabaseFile {
  DatabaseKind kind;
  std::optional<BranchId> branch;  // branch databases only
  int centre = -1;                 // index in distributionCentres(), centres only
  QString cataloguePath;           // as the system writes it: d:\zel\lojas\funta\dados\zel.fdb
  QString localPath;               // the file under the set's folder
  QString connection;              // [server:]localPath
};

// Branch databases in catalogue order, then the support database, then the centres.
std::vector<DatabaseFile> setLayout(const QString& root, const QString& server);

}  // namespace mercalis::dbinit
