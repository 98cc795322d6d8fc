/*
 * Lists every database of a set with its catalogue path, local path and connection string, derived
 * from the set's folder and the server alone. Creation order and centre indexes rest on these
 * lists.
 */
#include "dbinit/SetLayout.h"

namespace mercalis::dbinit {

const std::vector<DistributionCentre>& distributionCentres() {
  static const std::vector<DistributionCentre> centres = {{QStringLiteral("CD MATRIZ"), QStringLiteral("matriz")},
                                                          {QStringLiteral("CD LITORAL"), QStringLiteral("litoral")}};
  return centres;
}

std::vector<DatabaseFile> setLayout(const QString& root, const QString& server) {
  std::vector<DatabaseFile> files;
  // Entries other than centres carry centre -1, and entries other than branches carry no branch
  // id.
  auto add = [&](DatabaseKind kind, std::optional<BranchId> branch, int centre, const QString& catalogue) {
    const QString local = mapCataloguePath(catalogue, root);
    files.push_back({kind, branch, centre, catalogue, local, connectionString(server, local)});
  };
  for (const Branch& b : allBranches()) add(DatabaseKind::Branch, b.id, -1, b.Path);
  add(DatabaseKind::Support, std::nullopt, -1, supportDatabaseCataloguePath());
  const auto& centres = distributionCentres();
  // The index stored is the position in distributionCentres(); index 0 gives
  // d:\zel\cds\matriz\dados\zel.fdb.
  for (int i = 0; i < int(centres.size()); ++i)
    add(DatabaseKind::DistributionCentre, std::nullopt, i,
        QStringLiteral("d:\\zel\\cds\\%1\\dados\\zel.fdb").arg(centres[size_t(i)].folder));
  return files;
}

}  // namespace mercalis::dbinit
