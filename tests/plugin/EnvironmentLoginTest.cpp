// CallProc with an empty login while ISC_USER and ISC_PASSWORD name SYSDBA: the server refuses
// it, as it refuses any empty login.
#include <gtest/gtest.h>

#include "RecordingHost.h"
#include "fixtures/QtPrinters.h"
#include "fixtures/ScopedEnvironment.h"
#include "fixtures/TestDatabaseSet.h"
#include "screens/main/TFormPrincipal.h"

namespace mercalis::test {
namespace {

TEST(EnvironmentLogin, AnEmptyLoginFromTheHostIsRefusedWhateverTheEnvironmentSays) {
  MERCALIS_SKIP_WITHOUT_TEST_SERVER();
  TestDatabaseSet served({.server = true});
  ScopedEnvironment user("ISC_USER", "SYSDBA");
  ScopedEnvironment password("ISC_PASSWORD", served.password().toUtf8());
  RecordingHost host;
  for (const std::optional<QString>& login : {std::optional<QString>(), std::optional<QString>("")}) {
    TFormPrincipal* screen = host.callProc(served.branch(BranchId::Dorval), login, login);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_TRUE(host.boxes[0].text.contains("Your user name and password are not defined"))
        << host.boxes[0].text.toStdString();
    EXPECT_FALSE(screen->AIBZEL.Connected());
    EXPECT_FALSE(screen->Qry_Produtos.Active());
  }
}

}  // namespace
}  // namespace mercalis::test
