// The permission gate: the user's rights for the branch selected on the main screen.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "fixtures/QtPrinters.h"
#include "fixtures/TestDatabaseSet.h"
#include "plugin/SessionRights.h"
#include "screens/EditedSettings.h"
#include "screens/MainScreenSession.h"

namespace mercalis::test {
namespace {

// One character per right in column order: 'S' granted, '.' not.
QString rightsPattern() {
  // Each column carries a pointer to its member in SessionRights, so the text follows the column
  // list by itself. With only the last of the fifteen rights granted it reads "..............S".
  QString pattern;
  for (const SessionRight& right : sessionRightColumns()) pattern += SessionRights.*right.flag ? 'S' : '.';
  return pattern;
}

// One demo set serves the whole suite, as the tests change no data after the set-up. The rights
// are different: SessionRights is global, and each session that opens replaces what the one before
// it left there.
class PermissionGate : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    set_ = new TestDatabaseSet({.demo = true, .products = 30});
    // A user whose name holds a quote: both texts travel as parameters.
    auto attachment = set_->attach(set_->support());
    fb::TransactionHandle transaction(*attachment);
    QVariantList row{QStringLiteral("O'BRIEN"), QStringLiteral("DORVAL")};
    // The row has seventeen values: user, branch and fifteen rights. Only the last, at i = 14, is
    // SIM, which is the pattern expected of O'BRIEN in the cases below.
    for (int i = 0; i < 15; ++i) row << (i == 14 ? QStringLiteral("SIM") : QStringLiteral("NÃO"));
    fb::StatementHandle(*attachment, transaction,
                        "insert into autoriza_produtos values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .execute(row);
    transaction.commit();
  }
  static void TearDownTestSuite() { delete set_; }

  // The commands the gate guards.
  static std::vector<QObject*> guardedCommands(TFormPrincipal& screen) {
    // Actions and a button stand side by side here, so they are held as QObject and enabled()
    // finds out which kind each one is.
    return {screen.CadastrarNovoProduto1, screen.abelasPromocionais1, screen.EstoqueporCDs1, screen.btPrivilegios};
  }
  static bool enabled(QObject* command) {
    if (auto* action = qobject_cast<QAction*>(command)) return action->isEnabled();
    // Whatever is not an action must be a widget, since this cast is used without a check.
    return qobject_cast<QWidget*>(command)->isEnabled();
  }
  // Puts empty handlers behind these commands, so that running one would open nothing.
  static void giveScreens(TFormPrincipal& screen) {
    for (QObject* command : {static_cast<QObject*>(screen.NovoProduto1), static_cast<QObject*>(screen.abelasPromocionais1),
                             static_cast<QObject*>(screen.btPrivilegios)})
      screen.setCommandHandler(command, [] {});
  }

  static TestDatabaseSet* set_;
};
TestDatabaseSet* PermissionGate::set_ = nullptr;

TEST_F(PermissionGate, ReadsTheRightsOfTheUserForTheSelectedBranch) {
  struct Case {
    QString user;
    BranchId branch;
    QString rights;
  };
  const QString none(15, '.');
  // Each pattern has fifteen places in column order. ".....SS.....S.." for VENDEDOR at Dorval
  // grants the sixth, seventh and thirteenth rights; at Quiramca only the sixth remains, because
  // the rows are kept per user and branch.
  const std::vector<Case> cases = {
      {"SYSDBA", BranchId::Dorval, QString(15, 'S')},      // without any row
      {"sysdba", BranchId::Dorval, none},                  // only SYSDBA so written
      {"VENDEDOR", BranchId::Dorval, ".....SS.....S.."},
      {"VENDEDOR", BranchId::Quiramca, ".....S........."},  // code QUIRAMÇA
      {"ESTOQUISTA", BranchId::Termiola, "..S.S.S......S."},
      {"CADASTRO", BranchId::OrbelhaNova, "SS.SS..SSS....."},  // code ORBELHAN
      {"CADASTRO", BranchId::Funta, "SS.SS..SSS....."},        // code FUNTA
      {"CADASTRO", BranchId::Termiola, none},                  // rows of other branches do not apply
      {"ESTAGIARIO", BranchId::Dorval, none},                  // "sim" grants nothing
      {"ESTAGIARIO", BranchId::Funta, none},                   // nulls grant nothing
      {"NINGUEM", BranchId::Dorval, none},                     // no row at all
      {"O'BRIEN", BranchId::Dorval, "..............S"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.user + " at " + branchOf(c.branch).Name).toStdString());
    // Opening the session is what applies the rights; nothing here calls AplicarPrivilegios. A
    // user without a row must therefore also lose what the case before was granted.
    MainScreenSession session(set_->branch(c.branch), c.user);
    ASSERT_NE(session.screen, nullptr);
    EXPECT_TRUE(session.boxes.empty());
    EXPECT_EQ(rightsPattern(), c.rights);
    // Every guarded command has its screen and follows its right.
    EXPECT_EQ(enabled(session.screen->CadastrarNovoProduto1), SessionRights.Cadastra_Novo);
    // Two commands hang on the same right and have to agree.
    EXPECT_EQ(enabled(session.screen->NovoProduto1), SessionRights.Cadastra_Novo);
    EXPECT_EQ(enabled(session.screen->abelasPromocionais1), SessionRights.Visualiza_Promocoes);
    EXPECT_EQ(enabled(session.screen->EstoqueporCDs1), SessionRights.Visualiza_EstoqueCds);
    EXPECT_EQ(enabled(session.screen->btPrivilegios), SessionRights.Tela_Privilegios);
  }
}

TEST_F(PermissionGate, ChoosingAnotherBranchKeepsTheRightsUntilTheGateRunsAgain) {
  MainScreenSession session(set_->branch(BranchId::Dorval), "CADASTRO");
  giveScreens(*session.screen);
  EXPECT_EQ(rightsPattern(), "SS.SS..SSS.....");
  // Moves the selection as a user would. The branch changes at once, but the pattern stays that of
  // Dorval until AplicarPrivilegios reads the rights for LUMARES, where CADASTRO has none.
  QTest::keyClick(session.screen->CCDS, Qt::Key_Down);  // LUMARES: no row there
  EXPECT_EQ(session.screen->CCDS->currentIndex(), 1);
  EXPECT_EQ(rightsPattern(), "SS.SS..SSS.....");
  session.screen->AplicarPrivilegios();
  EXPECT_EQ(rightsPattern(), QString(15, '.'));
  EXPECT_FALSE(session.screen->CadastrarNovoProduto1->isEnabled());
}

TEST_F(PermissionGate, AKeptSupportConnectionLostIsMadeAnewAndAnUnreachableSupportDatabaseGrantsNothing) {
  MainScreenSession session(set_->branch(BranchId::Dorval), "CADASTRO");
  giveScreens(*session.screen);
  ASSERT_TRUE(SessionRights.Cadastra_Novo);
  // Every connection to the support database ended, as a server restart would.
  const auto dropSupportConnections = [&] {
    executeOn(*set_, set_->support(),
              "delete from mon$attachments where mon$attachment_id <> current_connection and mon$system_flag = 0");
  };

  dropSupportConnections();
  session.screen->AplicarPrivilegios();
  EXPECT_TRUE(session.boxes.empty()) << session.boxes.front().text.toStdString();
  EXPECT_EQ(rightsPattern(), "SS.SS..SSS.....");

  {
    QTemporaryDir elsewhere;  // a database root without a support database
    EditedSettings moved(set_->iniPath(), "DatabaseRoot=" + set_->root(), "DatabaseRoot=" + elsewhere.path());
    dropSupportConnections();
    session.screen->AplicarPrivilegios();
  }

  ASSERT_EQ(session.boxes.size(), 1u);
  EXPECT_EQ(session.boxes[0].kind, Dialogs::Kind::Error);
  EXPECT_TRUE(session.boxes[0].text.contains("zelsuporte.fdb")) << session.boxes[0].text.toStdString();
  EXPECT_EQ(rightsPattern(), QString(15, '.'));
  for (QObject* command : guardedCommands(*session.screen)) EXPECT_FALSE(enabled(command));
  EXPECT_FALSE(enabled(session.screen->EstoqueporCDs1));
}

}  // namespace
}  // namespace mercalis::test
