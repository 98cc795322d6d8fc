// The demo's users: accounts where the demo's privilege editor looks, and the editor's role.
#include <gtest/gtest.h>

#include "data/PrivilegeRole.h"
#include "data/ServerUsers.h"
#include "dbinit/DemoUsers.h"
#include "fixtures/QtPrinters.h"
#include "fixtures/TestDatabaseSet.h"
#include "platform/Error.h"
#include "platform/settings/ZelSettings.h"

namespace mercalis::test {
namespace {

TEST(DemoUsers, AreAccountsOfTheSetsSecurityDatabaseAndTheEditorsHoldTheRole) {
  TestDatabaseSet set({.demo = true, .products = 30});
  const QStringList demoUsers{"CADASTRO", "ESTAGIARIO", "ESTOQUISTA", "GERENTE", "VENDEDOR"};
  EXPECT_EQ(ServerUserNames(ZelSettings::read(), set.support()), demoUsers);
  dbinit::Options options;
  options.demo = true;
  options.user = set.user();
  EXPECT_TRUE(dbinit::demoUsersReport(options, set.result()).contains(demoUsers.join(", ")));

  const auto canWriteRights = [&](const QString& user) {
    auto attachment = fb::AttachmentHandle::attach(set.support(), user, {}, privilegeRole());
    try {
      attachment->executeImmediate("delete from autoriza_produtos where usuario = 'NINGUEM'");
      return true;
    } catch (const Error&) {
      return false;
    }
  };
  EXPECT_TRUE(canWriteRights("GERENTE"));  // Tela_Privilegios everywhere
  for (const char* user : {"VENDEDOR", "ESTOQUISTA", "CADASTRO", "ESTAGIARIO"}) EXPECT_FALSE(canWriteRights(user)) << user;
}

}  // namespace
}  // namespace mercalis::test
