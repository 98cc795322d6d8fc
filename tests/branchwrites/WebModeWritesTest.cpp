// Changes to several databases through the real zel-webserver, which runs each request on its
// own and reports no row counts: a database's statements and the operation's id go as one block,
// so a statement refused in the middle leaves nothing of the change there, a change written
// again takes every value by its name, and an update that finds no row says so.
#include <gtest/gtest.h>

#include <QWidget>

#include "data/TKestIBDatabase.h"
#include "data/branchwrite/PendingRecord.h"
#include "fixtures/TestDatabaseSet.h"
#include "fixtures/WebGateway.h"
#include "screens/CompleteFromRecord.h"
#include "platform/dialogs/Dialogs.h"
#include "plugin/Branch.h"
#include "screens/EditedSettings.h"
#include "screens/main/QuickEdit.h"
#include "screens/pending/ChangePlans.h"
#include "screens/registration/NewProductPlan.h"
#include "util/BranchChange.h"
#include "util/BranchConnections.h"

namespace mercalis::test {
namespace {

constexpr qint64 kReference = 50001;

class WebModeWrites : public ::testing::Test {
 protected:
  void SetUp() override {
    set_ = std::make_unique<TestDatabaseSet>(TestSetOptions{.demo = true, .products = 20});
    gateway_ = std::make_unique<WebGateway>(QStringList{"--allow-embedded"});  // an embedded set
  }
  // The gateway opens the set's files; the test reads them between its requests.
  void web(const std::function<void()>& action) {
    EditedSettings settings(set_->iniPath(), "WebServerActive=0", "WebServerActive=1\nURLBase=" + gateway_->url());
    action();
  }
  int count(BranchId branch, const QString& sql) { return set_->queryValue(set_->branch(branch), sql).toInt(); }
  void execute(BranchId branch, const QString& sql) { set_->attach(set_->branch(branch))->executeImmediate(sql); }
  QStringList login() const { return {"user_name=" + set_->user(), "password=" + set_->password()}; }
  std::vector<DatabaseOutcome> completeFirst() {
    std::vector<DatabaseOutcome> outcomes;
    web([&] {
      const std::vector<PendingOperation> open = openRecords(*set_);
      ASSERT_EQ(open.size(), 1u);
      outcomes = completeRecord(open.front(), login());
    });
    return outcomes;
  }

  std::unique_ptr<TestDatabaseSet> set_;
  std::unique_ptr<WebGateway> gateway_;
  std::vector<Dialogs::Request> boxes_;
  ScopedResponder responder_{[this](const Dialogs::Request& r) {
    boxes_.push_back(r);
    return Dialogs::Answer{};
  }};
};

TEST_F(WebModeWrites, AStatementRefusedInTheMiddleLeavesNothingOfTheChangeInThatDatabase) {
  NewProductValues v;
  v.codes = {1300001, 5300001, 6300001, 7300001, 8300001, 9300001};
  v.nome = QStringLiteral("PELO GATEWAY");
  v.fabricante = QStringLiteral("VOLSPAR");
  v.unidade = QStringLiteral("UN");
  v.today = QDate::currentDate();
  // TERMIOLA refuses the commission of the second code, the sixth statement of eighteen.
  execute(BranchId::Termiola, "alter table produtos add constraint CK_WEB check (codigo <> 5300001 or comissao is null)");
  web([&] {
    QWidget screen;
    BranchChange change(screen, login());
    EXPECT_FALSE(change.run(newProductPlan(newProductIntent(v), BranchConnections()), {}));
  });
  const QString codes = "codigo in (1300001, 5300001, 6300001, 7300001, 8300001, 9300001)";
  EXPECT_EQ(count(BranchId::Termiola, "select count(*) from produtos where " + codes), 0);
  EXPECT_EQ(count(BranchId::Termiola, "select count(*) from calculo where " + codes), 0);
  EXPECT_EQ(count(BranchId::Lumares, "select count(*) from produtos where " + codes), 6);
  execute(BranchId::Termiola, "alter table produtos drop constraint CK_WEB");
  EXPECT_TRUE(allSettled(completeFirst()));
  for (const Branch& b : allBranches()) {
    EXPECT_EQ(count(b.id, "select count(*) from produtos where " + codes), 6) << b.Name.toStdString();
    EXPECT_EQ(count(b.id, "select count(*) from calculo where " + codes), 6) << b.Name.toStdString();
    EXPECT_EQ(count(b.id, "select count(*) from operacoes_aplicadas"), 1) << b.Name.toStdString();
  }
}

TEST_F(WebModeWrites, AChangeWrittenAgainTakesEveryValueByItsNameAndAMissingFamilyIsNamed) {
  execute(BranchId::Funta, QStringLiteral("delete from produtos where codigo_referencia = %1").arg(kReference));
  execute(BranchId::Termiola, "alter table produtos add constraint CK_WEB check (nome <> 'DE NOVO')");
  const QVariant old = set_->queryValue(set_->branch(BranchId::Dorval), QStringLiteral("select nome from produtos where codigo = %1").arg(kReference));
  QStringList targets;
  for (const Branch& b : allBranches()) targets << b.Name;
  const ChangeIntent intent = quickEditIntent({"NOME", kReference, old.toString(), "DE NOVO"}, targets);
  QWidget screen;
  BranchChange change(screen, login());
  web([&] { EXPECT_FALSE(change.run(quickEditPlan(intent, BranchConnections()), {})); });
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_TRUE(boxes_.back().text.contains(QString::fromUtf8("Não têm o produto (nada a alterar): FUNTÁ."))) << boxes_.back().text.toStdString();
  EXPECT_TRUE(boxes_.back().text.contains(QString::fromUtf8("Não gravado em:\n  TERMIOLA: "))) << boxes_.back().text.toStdString();
  execute(BranchId::Termiola, "alter table produtos drop constraint CK_WEB");
  web([&] { EXPECT_TRUE(change.run(quickEditPlan(intent, BranchConnections()), {})); });
  const QString family = QStringLiteral("select count(*) from produtos where codigo_referencia = %1").arg(kReference);
  EXPECT_EQ(count(BranchId::Termiola, family + " and nome = 'DE NOVO'"), count(BranchId::Termiola, family));
  EXPECT_GT(count(BranchId::Termiola, family), 0);
}

}  // namespace
}  // namespace mercalis::test
