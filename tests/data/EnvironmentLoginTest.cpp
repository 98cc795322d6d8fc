// A connection states its user and password, empty ones included, so ISC_USER and ISC_PASSWORD
// of the process environment never log anybody in.
#include <gtest/gtest.h>

#include "TestDatabases.h"
#include "data/TKestIBDatabase.h"
#include "fixtures/ScopedEnvironment.h"
#include "platform/Error.h"

namespace mercalis {
namespace {

// Needs a real server, since the point is which login the server accepts.
TEST(EnvironmentLogin, TheServerNeverTakesTheLoginFromTheEnvironment) {
  const test::TestServer server = test::TestServer::fromEnvironment();
  if (!server.available()) GTEST_SKIP() << "MERCALIS_TEST_SERVER and MERCALIS_TEST_SYSDBA_PASSWORD are not set";
  const QString database = server.host + ":" + test::TestServer::sharedFolder() + "/ambiente.fdb";
  // Created with a stated login before the variables are set, so this step does not depend on
  // them.
  fb::AttachmentHandle::create(database, "SYSDBA", server.password);
  test::ScopedEnvironment iniAbsent("ZEL_INI", (test::testFolder() + "/sem-arquivo.ini").toLocal8Bit());
  // The two variables hold a login that works. A connection that fell back on them would therefore
  // succeed and be reported below.
  test::ScopedEnvironment user("ISC_USER", "SYSDBA");
  test::ScopedEnvironment password("ISC_PASSWORD", server.password.toUtf8());

  struct Case {
    const char* what;
    QStringList params;
  };
  // Each half is also left out alone, because the environment could fill in just the missing one.
  // The last case has the right password, so only the missing user can stop it.
  const std::vector<Case> cases = {
      {"no parameter lines", {}},
      {"an empty user and password", {"user_name=", "password="}},
      {"a user without a password", {"user_name=SYSDBA"}},
      {"a password without a user", {"password=" + server.password}},
  };
  for (const Case& c : cases) {
    TKestIBDatabase db("IBSuporte");
    db.setDatabaseName(database);
    // Replaces the whole list, so the first case really connects with no lines.
    db.Params() = c.params;
    try {
      db.Open();
      ADD_FAILURE() << c.what << ": logged in with the environment's login";
    } catch (const Error& e) {
      EXPECT_TRUE(e.message().contains("Your user name and password are not defined")) << c.what << ": "
                                                                                        << e.message().toStdString();
    }
    EXPECT_FALSE(db.Connected()) << c.what;
  }

  // What the parameter lines state is what logs in.
  TKestIBDatabase db("AIBZEL");
  // The variables are still set here; they last until the end of the test.
  db.setDatabaseName(database);
  db.Params() << "user_name=SYSDBA" << "password=" + server.password;
  db.Open();
  EXPECT_TRUE(db.Connected());
}

}  // namespace
}  // namespace mercalis
