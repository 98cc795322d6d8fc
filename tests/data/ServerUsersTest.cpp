// The users of a security database through the services API, and attaching with a role.
#include <gtest/gtest.h>
#include <unistd.h>

#include "TestDatabases.h"
#include "data/ServerUsers.h"
#include "fixtures/QtPrinters.h"
#include "platform/Error.h"
#include "platform/settings/ZelSettings.h"

namespace mercalis {
namespace {

// A name no concurrent run uses.
QString uniqueUser(const char* stem) { return QStringLiteral("%1_%2").arg(QLatin1String(stem)).arg(::getpid()); }

// With no server in the settings, the names come from the database file given as the second
// argument. The service writes its users to that same file, so the list holds exactly what the
// test added.
TEST(ServerUsers, EmbeddedListsTheUsersHeldByTheSecurityDatabase) {
  const QString path = test::freshDatabasePath("seguranca");
  test::createDatabase(path);
  ZelSettings settings;
  settings.adminUser = "SYSDBA";
  auto service = fb::ServiceHandle::attach({}, "SYSDBA", {});
  service->addUser("LOJISTA", "x", path);
  // The apostrophe has to pass through adding, listing and deleting as an ordinary part of the
  // name.
  service->addUser("O'BRIEN", "y", path);
  EXPECT_EQ(ServerUserNames(settings, path), QStringList({"LOJISTA", "O'BRIEN"}));
  service->deleteUser("LOJISTA", path);
  EXPECT_EQ(ServerUserNames(settings, path), QStringList({"O'BRIEN"}));
  EXPECT_THROW(service->addUser("O'BRIEN", "z", path), Error) << "the engine's refusal reaches the caller";
}

TEST(ServerUsers, OnAServerTheServiceListsItsUsers) {
  const test::TestServer server = test::TestServer::fromEnvironment();
  if (!server.available()) GTEST_SKIP() << "MERCALIS_TEST_SERVER and MERCALIS_TEST_SYSDBA_PASSWORD are not set";
  ZelSettings settings;
  settings.databaseServer = server.host;
  settings.adminUser = "SYSDBA";
  settings.adminPassword = server.password;
  const QString user = uniqueUser("I11_LISTA");
  auto service = fb::ServiceHandle::attach(server.host, "SYSDBA", server.password);
  service->addUser(user, "segredo");
  // The list is taken while the user exists and checked after the deletion, so a failed check does
  // not leave the account on the server. The path has no effect here because the settings name a
  // server.
  const QStringList listed = ServerUserNames(settings, "ignored-on-a-server.fdb");
  service->deleteUser(user);
  EXPECT_TRUE(listed.contains(user)) << listed.join(' ').toStdString();
  EXPECT_TRUE(listed.contains("SYSDBA"));
  EXPECT_FALSE(ServerUserNames(settings, {}).contains(user));

  // Only the password changes, so the refusal comes from the login.
  settings.adminPassword = "senha-errada";
  try {
    ServerUserNames(settings, {});
    FAIL() << "listed with a wrong password";
  } catch (const Error& e) {
    EXPECT_TRUE(e.message().contains("password")) << e.message().toStdString();
    EXPECT_FALSE(e.message().contains(server.password));
  }
}

TEST(AttachWithRole, TheRolesRightsJoinOnlyWhileTheUserHoldsIt) {
  const QString path = test::freshDatabasePath("papel");
  test::createDatabase(path, {"create table t (x integer)", "create role R_LEITURA",
                              "grant select on t to role R_LEITURA", "grant R_LEITURA to LEITOR"});
  // Attaching and starting the transaction stay outside the try, so a failure there ends the test
  // with an error. Only a refused select counts as false.
  const auto canRead = [&](const QString& user, const QString& role) {
    auto attachment = fb::AttachmentHandle::attach(path, user, {}, role);
    fb::TransactionHandle transaction(*attachment);
    try {
      fb::StatementHandle(*attachment, transaction, "select x from t").execute();
      return true;
    } catch (const Error&) {
      return false;
    }
  };
  EXPECT_TRUE(canRead("LEITOR", "R_LEITURA"));
  // Holding the role is not enough: its rights apply when the attachment names it.
  EXPECT_FALSE(canRead("LEITOR", {}));
  EXPECT_FALSE(canRead("OUTRO", "R_LEITURA")) << "a role not granted adds nothing";
}

}  // namespace
}  // namespace mercalis
