#pragma once
// A database set on the test server (MERCALIS_TEST_SERVER, MERCALIS_TEST_SYSDBA_PASSWORD) seen
// through a simulated link: the relay to the server's port 3050, a settings file of the set
// naming the relay as its server, and the set's branch list (FILIAIS_PF) pointing through it, so
// every connection of the module and of the floors crosses the link. More branch databases can
// be added to the branch list as copies of one branch's file.
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

#include "data/firebird/FbApi.h"
#include "dbinit/DbInit.h"
#include "relay/LinkRelay.h"

namespace mercalis::bench {

inline bool testServerConfigured() {
  return !qEnvironmentVariableIsEmpty("MERCALIS_TEST_SERVER") && !qEnvironmentVariableIsEmpty("MERCALIS_TEST_SYSDBA_PASSWORD");
}

struct LinkedSet {
  // The server's files lie in a folder it can pass (dbinit opens the set's root to it).
  QTemporaryDir folder{QDir::tempPath() + QStringLiteral("/mercalis-bench-XXXXXX")};
  QString server = qEnvironmentVariable("MERCALIS_TEST_SERVER");
  QString password = qEnvironmentVariable("MERCALIS_TEST_SYSDBA_PASSWORD");
  dbinit::Result set;
  std::unique_ptr<relay::LinkRelay> relay;
  QString iniPath;  // the set's settings with the relay as its server

  // `options` without folder and server; the link holds each chunk `oneWayDelay` each way.
  LinkedSet(dbinit::Options options, std::chrono::microseconds oneWayDelay) {
    options.folder = folder.path();
    options.server = server;
    options.password = password;
    set = dbinit::createDatabaseSet(options);
    relay = std::make_unique<relay::LinkRelay>(server.toStdString(), 3050, relay::LinkOptions{oneWayDelay, 0});
    writeRelayedSettings();
    inSupport([&](fb::AttachmentHandle& a, fb::TransactionHandle& t) {
      fb::StatementHandle(a, t, QStringLiteral("update FILIAIS_PF set DB = cast(? as varchar(255)) || substring(DB from cast(? as integer))"))
          .executeOnly({linkedServer() + u':', int(server.size()) + 2});
    });
  }

  QString linkedServer() const { return QStringLiteral("127.0.0.1/%1").arg(relay->port()); }
  // A connection string of the set ("server:path") through the link.
  QString linked(const QString& connection) const { return linkedServer() + connection.mid(server.size()); }
  void use() const { qputenv("ZEL_INI", QFile::encodeName(iniPath)); }

  // Copies of the last branch's file, listed active in FILIAIS_PF as "LOJA 08"... until the list
  // holds `databases` rows; the server's group may read and write them, as dbinit's own.
  void growBranchList(int databases) {
    const QString source = set.branchDatabases.back().mid(server.size() + 1);
    const QString extra = set.root + QStringLiteral("/mais-lojas");
    QDir().mkpath(extra);
    handToServer(extra, 0770);
    inSupport([&](fb::AttachmentHandle& a, fb::TransactionHandle& t) {
      fb::StatementHandle insert(a, t, QStringLiteral("insert into FILIAIS_PF (NOME, DB, ATIVO) values (?, ?, 'SIM')"));
      for (int n = int(set.branchDatabases.size()) + 1; n <= databases; ++n) {
        const QString copy = extra + QStringLiteral("/loja%1.fdb").arg(n, 2, 10, QLatin1Char('0'));
        if (!QFile::copy(source, copy)) throw std::runtime_error("cannot copy a branch database");
        handToServer(copy, 0660);
        insert.executeOnly({QStringLiteral("LOJA %1").arg(n, 2, 10, QLatin1Char('0')), linkedServer() + u':' + copy});
      }
    });
  }

  // Work in one committed transaction of the support database, straight to the server.
  template <typename Work>
  void inSupport(const Work& work) {
    auto attachment = fb::AttachmentHandle::attach(set.supportDatabase, QStringLiteral("SYSDBA"), password);
    fb::TransactionHandle transaction(*attachment);
    work(*attachment, transaction);
    transaction.commit();
  }

 private:
  void handToServer(const QString& path, mode_t mode) const {
    const QByteArray name = QFile::encodeName(path);
    if (::chown(name.constData(), uid_t(-1), groupOfServerFiles()) != 0 || ::chmod(name.constData(), mode) != 0)
      throw std::runtime_error("cannot give a benchmark file to the database server's group");
  }
  // The group of the folders dbinit made for the server.
  gid_t groupOfServerFiles() const {
    struct stat s {};
    ::stat(QFile::encodeName(QFileInfo(set.branchDatabases.back().mid(server.size() + 1)).path()).constData(), &s);
    return s.st_gid;
  }

  // The set's own settings with every "server:" and the server's name given the relay's.
  void writeRelayedSettings() {
    QFile original(set.iniPath);
    original.open(QIODevice::ReadOnly);
    QString text = QString::fromUtf8(original.readAll());
    text.replace(QStringLiteral("=") + server + u':', QStringLiteral("=") + linkedServer() + u':');
    text.replace(QStringLiteral("DatabaseServer=") + server + u'\n', QStringLiteral("DatabaseServer=") + linkedServer() + u'\n');
    iniPath = set.root + QStringLiteral("/ZEL-link.ini");
    QFile linkedIni(iniPath);
    linkedIni.open(QIODevice::WriteOnly);
    linkedIni.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);  // it holds the password
    linkedIni.write(text.toUtf8());
  }
};

}  // namespace mercalis::bench
