// The server attachments a screen keeps from one change to the next: one whose connection went
// away between two changes (killed on the server, or its link cut) is noticed before anything
// is written there and replaced, so the next change still reaches every branch exactly once;
// none outlives the screen or its idle life.
#include <gtest/gtest.h>

#include <QWidget>
#include <functional>

#include "data/branchwrite/BranchExecutor.h"
#include "data/branchwrite/KeptAttachments.h"
#include "fixtures/TestDatabaseSet.h"
#include "platform/dialogs/Dialogs.h"
#include "plugin/Branch.h"
#include "relay/LinkRelay.h"
#include "screens/main/QuickEdit.h"
#include "util/BranchChange.h"

namespace mercalis::test {
namespace {

constexpr qint64 kReference = 50001;

class KeptAttachmentsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TestDatabaseSet::serverConfigured()) GTEST_SKIP() << "no test server";
    set_ = std::make_unique<TestDatabaseSet>(TestSetOptions{.demo = true, .products = 20, .server = true});
  }
  QStringList login() const { return set_->loginParams(); }

  // TERMIOLA is reached through the relay, the others directly.
  QString connectionOf(BranchId id) const {
    const QString direct = set_->branch(id);
    return id == BranchId::Termiola ? QStringLiteral("127.0.0.1/%1:%2").arg(relay_.port()).arg(direct.section(u':', 1)) : direct;
  }
  WritePlan quickEdit(const QString& text) const {
    QStringList targets;
    for (const Branch& b : allBranches()) targets << b.Name;
    return quickEditPlan(quickEditIntent({QStringLiteral("NOME"), kReference, name(BranchId::Dorval), text}, targets),
                         [this](const QString& target) { return connectionOf(*branchFromAnyName(target)); });
  }
  QString name(BranchId id) const {
    return set_->queryValue(set_->branch(id), QStringLiteral("select nome from produtos where codigo = %1").arg(kReference)).toString();
  }
  int marks(BranchId id, const QString& operation) const {
    return set_->queryValue(set_->branch(id), QStringLiteral("select count(*) from operacoes_aplicadas where operacao_id = '%1'")
                                                  .arg(operation))
        .toInt();
  }
  // The clerk's attachments to the database, the one asking left out.
  int attachments(BranchId id) const {
    return set_->queryValue(set_->branch(id), QStringLiteral("select count(*) from mon$attachments where mon$system_flag = 0 "
                                                             "and mon$attachment_id <> current_connection"))
        .toInt();
  }

  std::unique_ptr<TestDatabaseSet> set_;
  relay::LinkRelay relay_{"127.0.0.1", 3050};
  ScopedResponder boxes_{[](const Dialogs::Request&) { return Dialogs::Answer{}; }};
};

TEST_F(KeptAttachmentsTest, AKeptAttachmentWhoseConnectionWentAwayIsReplacedAndTheBranchWrittenOnce) {
  const struct {
    const char* how;
    std::function<void()> loseIt;
  } ways[] = {
      {"killed on the server",
       [&] {
         set_->attach(set_->branch(BranchId::Termiola))
             ->executeImmediate(QStringLiteral("delete from mon$attachments where mon$system_flag = 0 and "
                                               "mon$attachment_id <> current_connection"));
       }},
      {"its link cut", [&] { relay_.cutAll(); }},
  };
  for (const auto& way : ways) {
    QWidget screen;
    BranchChange clerk(screen, login());
    ASSERT_TRUE(clerk.run(quickEdit(QStringLiteral("ANTES")), {})) << way.how;
    ASSERT_EQ(attachments(BranchId::Termiola), 1) << way.how << ": kept after the change";
    way.loseIt();
    EXPECT_TRUE(clerk.run(quickEdit(QStringLiteral("DEPOIS")), {})) << way.how;
    for (size_t i = 0; i < allBranches().size(); ++i) {
      const Branch& b = allBranches()[i];
      EXPECT_EQ(clerk.outcomes()[i].state, WriteState::Written) << way.how << " " << b.Name.toStdString();
      EXPECT_EQ(name(b.id), "DEPOIS") << way.how << " " << b.Name.toStdString();
      EXPECT_EQ(marks(b.id, clerk.intent().id), 1) << way.how << " " << b.Name.toStdString();
    }
    EXPECT_EQ(attachments(BranchId::Termiola), 1) << way.how << ": the fresh one kept";
  }
}

TEST_F(KeptAttachmentsTest, TheyAreClosedWhenTheScreenClosesAndAfterTheirIdleLife) {
  {
    QWidget screen;
    BranchChange clerk(screen, login());
    ASSERT_TRUE(clerk.run(quickEdit(QStringLiteral("ABERTA")), {}));
    for (const Branch& b : allBranches()) EXPECT_EQ(attachments(b.id), 1) << b.Name.toStdString();
  }
  for (const Branch& b : allBranches()) EXPECT_EQ(attachments(b.id), 0) << b.Name.toStdString();

  KeptAttachments pool(std::chrono::milliseconds(0));
  openBranch(set_->branch(BranchId::Dorval), login(), 1, &pool).reset();
  EXPECT_EQ(attachments(BranchId::Dorval), 1);
  pool.closeIdle();
  EXPECT_EQ(attachments(BranchId::Dorval), 0);
}

}  // namespace
}  // namespace mercalis::test
