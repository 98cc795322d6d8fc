// The count of differences between the branches in the main screen's bottom bar at login: the
// check runs beside the list, and the count follows once it ends; a clerk without
// Altera_Cadastro sees none, and a screen closed while the check runs ends cleanly.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "fixtures/TestDatabaseSet.h"
#include "screens/MainScreenSession.h"

namespace mercalis::test {
namespace {

class DivergenceCountAtLogin : public ::testing::Test {
 protected:
  void SetUp() override {
    set_ = std::make_unique<TestDatabaseSet>(TestSetOptions{.demo = true, .products = 40});
    const qint64 family = set_->queryValue(set_->branch(BranchId::Funta),
                                           "select first 1 codigo from produtos where codigo = codigo_referencia order by codigo")
                              .toLongLong();
    // Another program changes one branch alone.
    executeOn(*set_, set_->branch(BranchId::Funta),
              QStringLiteral("update produtos set cor = 'VRD' where codigo_referencia = %1").arg(family));
  }
  static QLabel* countLabel(const MainScreenSession& session) { return session.control<QLabel>("lDivergencias"); }

  std::unique_ptr<TestDatabaseSet> set_;
};

TEST_F(DivergenceCountAtLogin, TheCountFollowsTheListForAHolderOfAlteraCadastroAndNobodyElse) {
  {
    MainScreenSession manager(set_->branch(BranchId::Dorval), "GERENTE");
    ASSERT_NE(countLabel(manager), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return countLabel(manager)->isVisible(); }, 20000));
    EXPECT_EQ(countLabel(manager)->text(), QStringLiteral("1 divergência(s)"));
    EXPECT_TRUE(manager.boxes.empty());
  }
  MainScreenSession seller(set_->branch(BranchId::Dorval), "VENDEDOR");
  QTest::qWait(300);
  EXPECT_FALSE(countLabel(seller)->isVisible());
  EXPECT_TRUE(seller.boxes.empty());
}

TEST_F(DivergenceCountAtLogin, AScreenClosedWhileItsCheckRunsEndsWithoutABox) {
  for (int i = 0; i < 3; ++i) {
    MainScreenSession session(set_->branch(BranchId::Dorval), "GERENTE", {}, false);
    session.close();  // at once: the check is still reading the branches
    EXPECT_TRUE(session.boxes.empty());
  }
  QCoreApplication::processEvents();  // a delivery queued for a closed screen is dropped
  MainScreenSession again(set_->branch(BranchId::Dorval), "GERENTE");
  EXPECT_TRUE(QTest::qWaitFor([&] { return countLabel(again)->isVisible(); }, 20000));
}

}  // namespace
}  // namespace mercalis::test
