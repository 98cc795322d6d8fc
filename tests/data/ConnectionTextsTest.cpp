// The texts a connection opens with are checked before the engine sees them, and a failed
// connect names the settings file when that file could not serve.
#include <gtest/gtest.h>

#include <QFile>

#include "TestDatabases.h"
#include "data/ConnectionTexts.h"
#include "data/TKestIBDatabase.h"
#include "fixtures/ScopedEnvironment.h"
#include "platform/Error.h"

namespace mercalis {
namespace {

struct TextCase {
  const char* what;
  QString database, user, password;
  QString problem;  // empty: the texts may go to the engine
};

std::vector<TextCase> textCases(const QString& database) {
  return {
      {"no database", "", "SYSDBA", "", "Nenhum banco de dados foi informado."},
      {"a blank database", "  \t", "SYSDBA", "", "Nenhum banco de dados foi informado."},
      {"a database name far too long", database + QString(70000, 'd'), "SYSDBA", "",
       QStringLiteral("O nome do banco de dados tem %1 caracteres; o máximo é 1024.").arg(database.size() + 70000)},
      {"a user of 32 characters", database, QString(32, 'U'), "", "O nome do usuário tem 32 caracteres; o máximo é 31."},
      {"a user of 70000 characters", database, QString(70000, 'U'), "",
       "O nome do usuário tem 70000 caracteres; o máximo é 31."},
      {"a password of 256 bytes", database, "SYSDBA", QString(128, QChar(0xe7)),
       "A senha é longa demais: o máximo é 255 bytes."},
      {"the longest of each", database + QString(1024 - database.size(), 'd'), QString(31, 'U'), QString(255, 'p'), ""},
  };
}

TEST(ConnectionTexts, WhatIsTooLongOrMissingIsNamed) {
  for (const TextCase& c : textCases(QStringLiteral("/srv/zel/dados/zel.fdb"))) {
    EXPECT_EQ(connectionTextProblem(c.database, c.user, c.password), c.problem) << c.what;
  }
}

// The same on a real connection: the message is ours, never the engine's internals, and no
// password is shown.
TEST(ConnectionTexts, AConnectionRefusesThemBeforeTheEngine) {
  const QString path = test::freshDatabasePath("textos");
  test::createDatabase(path);
  test::ScopedEnvironment ini("ZEL_INI", (test::testFolder() + "/sem-arquivo.ini").toLocal8Bit());
  std::vector<QString> databases{path};
  const test::TestServer server = test::TestServer::fromEnvironment();
  if (server.available()) databases.push_back(server.host + ":" + path);
  for (const QString& database : databases) {
    for (const TextCase& c : textCases(database)) {
      if (c.problem.isEmpty()) continue;
      TKestIBDatabase db("AIBZEL");
      db.setDatabaseName(c.database);
      db.Params() << "user_name=" + c.user << "password=" + c.password;
      try {
        db.Open();
        ADD_FAILURE() << c.what << ": connected";
      } catch (const Error& e) {
        EXPECT_EQ(e.message(), c.problem) << c.what << " on " << database.left(40).toStdString();
      }
      EXPECT_FALSE(db.Connected());
    }
  }
}

TEST(ConnectionTexts, AFailedConnectNamesTheSettingsFileThatCouldNotServe) {
  const QString missing = test::testFolder() + "/nao-existe.ini";
  test::ScopedEnvironment ini("ZEL_INI", QFile::encodeName(missing));
  TKestIBDatabase db("AIBZEL");
  db.setDatabaseName("d:\\zel\\dados\\zel.fdb");  // a catalogue path that nothing mapped
  db.Params() << "user_name=SYSDBA" << "password=";
  try {
    db.Open();
    FAIL() << "connected";
  } catch (const Error& e) {
    // The cause first, the engine's words after it.
    EXPECT_TRUE(e.message().startsWith("Arquivo de configuração " + missing + ": o arquivo não existe.\n\n"))
        << e.message().toStdString();
    EXPECT_TRUE(e.message().contains("\n\nUnable to complete network request to host \"d\"")) << e.message().toStdString();
  }
  // A connect that works says nothing about the file.
  const QString path = test::freshDatabasePath("sem-arquivo");
  test::createDatabase(path);
  db.setDatabaseName(path);
  db.Open();
  EXPECT_TRUE(db.Connected());
}

}  // namespace
}  // namespace mercalis
