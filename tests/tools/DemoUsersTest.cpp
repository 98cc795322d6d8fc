// The demo's users: accounts where the demo's privilege editor looks; who may write the rights.
#include <gtest/gtest.h>

#include "data/ServerUsers.h"
#include "dbinit/DemoUsers.h"
#include "fixtures/QtPrinters.h"
#include "fixtures/TestDatabaseSet.h"
#include "platform/Error.h"
#include "platform/settings/ZelSettings.h"

namespace mercalis::test {
namespace {

TEST(DemoUsers, AreAccountsOfTheSetsSecurityDatabaseAndOnlyTheEditorsWriteTheRights) {
  TestDatabaseSet set({.demo = true, .products = 30});
  const QStringList demoUsers{"CADASTRO", "ESTAGIARIO", "ESTOQUISTA", "GERENTE", "VENDEDOR"};
  EXPECT_EQ(ServerUserNames(ZelSettings::read(), set.support()), demoUsers);
  dbinit::Options options;
  options.demo = true;
  options.user = set.user();
  EXPECT_TRUE(dbinit::demoUsersReport(options, set.result()).contains(demoUsers.join(", ")));

  const auto canWriteRights = [&](const QString& user) {
    auto attachment = fb::AttachmentHandle::attach(set.support(), user, {});
    try {
      attachment->executeImmediate("execute procedure zel_grava_privilegios ('NINGUEM', 'DORVAL', "
                                   "'NÃO', 'NÃO', 'NÃO', 'NÃO', 'NÃO', 'NÃO', 'NÃO', 'NÃO', 'NÃO', 'NÃO', 'NÃO', "
                                   "'NÃO', 'NÃO', 'NÃO', 'NÃO')");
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
