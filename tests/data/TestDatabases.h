#pragma once
// Small databases for the data-layer tests, each test program in a temp folder of its own
// (the embedded engine locks a database file per process).
#include <QString>
#include <QStringList>
#include <memory>

#include "data/firebird/FbApi.h"

namespace mercalis::test {

// The folder of this test program, removed when the program ends.
QString testFolder();

// A path in testFolder() that no other test uses.
QString freshDatabasePath(const QString& stem);

// Creates a database on the embedded engine and runs the DDL statements on it.
std::unique_ptr<fb::AttachmentHandle> createDatabase(const QString& path, const QStringList& ddl = {});

// The server named by MERCALIS_TEST_SERVER with SYSDBA's password from
// MERCALIS_TEST_SYSDBA_PASSWORD; empty host when either is missing.
struct TestServer {
  QString host;
  QString password;
  bool available() const { return !host.isEmpty() && !password.isEmpty(); }
  static TestServer fromEnvironment();
  // A folder that the server's own user may write to.
  static QString sharedFolder();
};

}  // namespace mercalis::test
