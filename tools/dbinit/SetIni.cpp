#include "dbinit/SetIni.h"

#include <QFile>

#include "platform/Error.h"
#include "plugin/Branch.h"

namespace mercalis::dbinit {

void writeSetIni(const QString& path, const SetIniValues& v) {
  const QString text = QStringLiteral(
                           "; Written by zel-dbinit for the database set in this folder.\n"
                           "[General]\n"
                           "WebServerActive=0\n"
                           "DBSuporte=%1\n"
                           "\n"
                           "[Mercalis]\n"
                           "DatabaseServer=%2\n"
                           "DatabaseRoot=%3\n"
                           "SupportUser=%4\n"
                           "SupportPassword=%5\n"
                           "AdminUser=%4\n"
                           "AdminPassword=%5\n"
                           "\n"
                           "[Host]\n"
                           "Database=%6\n"
                           "User=%7\n"
                           "Password=%5\n")
                           .arg(v.supportDatabase, v.databaseServer, v.databaseRoot, v.user, v.password,
                                branchOf(BranchId::Dorval).Path, v.hostUser);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
      !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
      file.write(text.toUtf8()) < 0 || !file.flush())
    throw Error(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
}

}  // namespace mercalis::dbinit
