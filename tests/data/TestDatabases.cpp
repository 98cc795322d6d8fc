/*
 * Hands out unique database paths in one temporary folder, creates databases there on the embedded
 * engine, and describes the optional test server. The folder and the counter are function statics,
 * so they last for the whole program and are set up at first use. Databases for the server go in a
 * subfolder with wider permissions.
 */
#include "TestDatabases.h"

#include <QDir>
#include <QTemporaryDir>
#include <sys/stat.h>

namespace mercalis::test {

QString testFolder() {
  // The static object owns the folder and deletes it with its contents at program exit, so
  // databases should be closed by then.
  static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/mercalis-data-XXXXXX"));
  return folder.path();
}

QString freshDatabasePath(const QString& stem) {
  static int serial = 0;
  return testFolder() + QStringLiteral("/%1-%2.fdb").arg(stem).arg(++serial);
}

std::unique_ptr<fb::AttachmentHandle> createDatabase(const QString& path, const QStringList& ddl) {
  auto attachment = fb::AttachmentHandle::create(path, QStringLiteral("SYSDBA"), QString());
  for (const QString& statement : ddl) attachment->executeImmediate(statement);
  return attachment;
}

TestServer TestServer::fromEnvironment() {
  return {qEnvironmentVariable("MERCALIS_TEST_SERVER"), qEnvironmentVariable("MERCALIS_TEST_SYSDBA_PASSWORD")};
}

QString TestServer::sharedFolder() {
  // The lambda runs once; later calls return the stored path without touching the permissions
  // again.
  static QString folder = [] {
    QString path = testFolder() + QStringLiteral("/server");
    QDir().mkpath(path);
    // The server runs as its own user; the test folder above is private to ours.
    ::chmod(QFile::encodeName(testFolder()).constData(), 0711);
    ::chmod(QFile::encodeName(path).constData(), 0777);
    return path;
  }();
  return folder;
}

}  // namespace mercalis::test
