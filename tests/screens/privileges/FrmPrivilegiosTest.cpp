// The privilege editor on the Firebird server, with users that the test creates and drops.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "fixtures/QtPrinters.h"
#include "fixtures/TestDatabaseSet.h"
#include "platform/Error.h"
#include "platform/dialogs/Dialogs.h"
#include "plugin/SessionRights.h"
#include "screens/EditedSettings.h"
#include "screens/MainScreenSession.h"
#include "screens/history/TFrmHistorico.h"
#include "screens/privileges/TFrmPrivilegios.h"

namespace mercalis::test {
namespace {

// Drives the editor with simulated keys and clicks, then compares the screen with the stored rows
// and with what each login may do by plain SQL. The suite creates three server users once, two of
// them with every right at DORVAL, and all tests share them and one database set. SetUp clears the
// clerk's rows before each test, while the managers' rows stay as the last test left them. Message
// boxes raised by a directly opened editor are collected in boxes_; those of a main-screen session
// are in session.boxes. The process id in the names keeps parallel runs on one server apart.
QString uniqueUser(const char* stem) { return QStringLiteral("%1_%2").arg(QLatin1String(stem)).arg(::getpid()); }
// Built from the last six characters of the name, so it can be worked out again at each login:
// I11_BALCAO_4242 gives "pwO_4242".
QString passwordOf(const QString& user) { return "pw" + user.right(6); }

// One character per box eOpcao1 ... eOpcao15: 'S' ticked, '.' not.
QString ticks(const TFrmPrivilegios& editor) {
  // Character i stands for eOpcao[i], so the pattern has the same order as the right columns and
  // can be compared with what setRights() was given.
  QString pattern;
  for (QCheckBox* box : editor.eOpcao) pattern += box->isChecked() ? 'S' : '.';
  return pattern;
}

class FrmPrivilegios : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // set_ stays null without a server, and the teardown takes that as the sign that there are no
    // users to drop.
    if (!TestDatabaseSet::serverConfigured()) return;
    set_ = new TestDatabaseSet({.server = true});
    manager_ = uniqueUser("I11_GERENTE");
    clerk_ = uniqueUser("I11_BALCAO");
    deputy_ = uniqueUser("I11_SUBGERENTE");
    auto service = fb::ServiceHandle::attach(qEnvironmentVariable("MERCALIS_TEST_SERVER"), set_->user(), set_->password());
    // These are accounts of the server, not of the test database, so they would outlive the set if
    // the teardown did not delete them.
    for (const QString& user : {manager_, clerk_, deputy_}) service->addUser(user, passwordOf(user));
    // The managers hold every right at DORVAL, as SYSDBA or zel-dbinit sets the first holders.
    for (const QString& user : {manager_, deputy_}) setRights(user, "DORVAL", QString(15, 'S'));
  }
  static void TearDownTestSuite() {
    if (!set_) return;
    auto service = fb::ServiceHandle::attach(qEnvironmentVariable("MERCALIS_TEST_SERVER"), set_->user(), set_->password());
    for (const QString& user : {manager_, clerk_, deputy_}) {
      // Caught per user, so that one failed delete does not keep the remaining accounts from being
      // dropped.
      try {
        service->deleteUser(user);
      } catch (const Error&) {
        // Gone already.
      }
    }
    delete set_;
    set_ = nullptr;
  }
  // Every test starts with a clerk who holds no right.
  void SetUp() override {
    MERCALIS_SKIP_WITHOUT_TEST_SERVER();
    // INTRUSO goes too, because a successful canSaveRights() leaves a row under that name.
    set_->attach(set_->support())->executeImmediate("delete from autoriza_produtos where usuario in ('" + clerk_ +
                                                    "', 'INTRUSO')");
  }

  static void setRights(const QString& user, const QString& cd, const QString& pattern) {
    // Writes the row with the set's own login, past the editor and the procedure, to prepare a
    // state. cd is the stored branch name, not the caption in the list. Delete and insert share
    // one transaction, so a row that exists already is replaced in a single step.
    auto attachment = set_->attach(set_->support());
    fb::TransactionHandle transaction(*attachment);
    fb::StatementHandle(*attachment, transaction, "delete from autoriza_produtos where usuario = ? and cd = ?")
        .execute({user, cd});
    // The insert names no columns and takes 17 values by position: user, branch and fifteen
    // rights. The pattern must therefore be exactly 15 characters long, in column order.
    QVariantList row{user, cd};
    for (QChar c : pattern) row << (c == 'S' ? QStringLiteral("SIM") : QStringLiteral("NÃO"));
    fb::StatementHandle(*attachment, transaction,
                        "insert into autoriza_produtos values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .execute(row);
    transaction.commit();
  }
  static QList<QVariantList> storedRows(const QString& user) {
    // Returns the first two rights and the last one of the fifteen, sorted by stored branch name;
    // that is enough to tell a full row from a partial one.
    return set_->queryRows(set_->support(),
                           "select cd, cadastra_novo, altera_cadastro, tela_privilegios from autoriza_produtos "
                           "where usuario = '" + user + "' order by cd");
  }
  static QString passwordFor(const QString& user) { return user == set_->user() ? set_->password() : passwordOf(user); }
  // Whether the user's own login, by plain SQL, gets a row of rights written: through the
  // procedure, or straight into the table.
  static bool canSaveRights(const QString& user, const QString& forUser = QStringLiteral("INTRUSO")) {
    // A success has a side effect: forUser now has "SIM" in all fifteen rights at DORVAL. Logging
    // in happens outside the try, so a failed login is not mistaken for a refusal.
    auto attachment = fb::AttachmentHandle::attach(set_->support(), user, passwordFor(user));
    try {
      attachment->executeImmediate("execute procedure zel_grava_privilegios ('" + forUser +
                                   "', 'DORVAL', 'SIM', 'SIM', 'SIM', 'SIM', 'SIM', 'SIM', 'SIM', 'SIM', 'SIM', "
                                   "'SIM', 'SIM', 'SIM', 'SIM', 'SIM', 'SIM')");
      return true;
    } catch (const Error&) {
      return false;
    }
  }
  static bool canWriteTheTable(const QString& user) {
    auto attachment = fb::AttachmentHandle::attach(set_->support(), user, passwordFor(user));
    // One accepted statement is enough for true; false means that insert, update and delete were
    // all refused. The delete names a user without rows, so it tests the permission without
    // needing data.
    for (const char* sql : {"insert into autoriza_produtos (usuario, cd) values ('INTRUSO', 'DORVAL')",
                            "update autoriza_produtos set tela_privilegios = 'SIM'",
                            "delete from autoriza_produtos where usuario = 'NINGUEM'"}) {
      try {
        attachment->executeImmediate(sql);
        return true;
      } catch (const Error&) {
        // Refused, as it must be: the next one is tried.
      }
    }
    return false;
  }

  std::unique_ptr<TFrmPrivilegios> openEditor(const QString& user) {
    auto editor = std::make_unique<TFrmPrivilegios>();
    const QString password = user == set_->user() ? set_->password() : passwordOf(user);
    // The users and rights are loaded before the window is shown, and an Error thrown here leaves
    // no window behind.
    editor->Abrir({"user_name=" + user, "password=" + password});
    editor->show();
    // Simulated keys and focus need a window that is really on the screen.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
    return editor;
  }
  // Steps through the list with the arrow keys, as a user would, to the entry.
  static void choose(QComboBox* list, const QString& entry) {
    const int target = list->findText(entry);
    // A missing entry gives -1, which the loop below could never reach: Up at index 0 stays at 0.
    ASSERT_GE(target, 0) << entry.toStdString();
    list->setFocus();
    // Each key moves one entry, so the editor also passes through those between. From DORVAL to
    // FUNTÁ that is four times Down.
    while (list->currentIndex() != target)
      QTest::keyClick(list, list->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
  }
  static void tick(TFrmPrivilegios& editor, const QString& pattern) {
    // Clicks only the boxes that differ from the pattern, since a click toggles. With
    // "S.............S" on screen, the pattern "S.............." causes one click, on the last
    // box. The pattern needs a character for each box.
    for (size_t i = 0; i < editor.eOpcao.size(); ++i)
      if ((pattern[qsizetype(i)] == 'S') != editor.eOpcao[i]->isChecked())  // on the box itself
        QTest::mouseClick(editor.eOpcao[i], Qt::LeftButton, {}, QPoint(8, editor.eOpcao[i]->height() / 2));
  }

  static TestDatabaseSet* set_;
  static QString manager_, clerk_, deputy_;
  std::vector<Dialogs::Request> boxes_;
  ScopedResponder responder_{[this](const Dialogs::Request& r) {
    boxes_.push_back(r);
    return Dialogs::Answer{true, r.kind == Dialogs::Kind::Input ? typed_ : QString()};
  }};
  QString typed_;  // what the user types in an input box
};
TestDatabaseSet* FrmPrivilegios::set_ = nullptr;
QString FrmPrivilegios::manager_, FrmPrivilegios::clerk_, FrmPrivilegios::deputy_;

TEST_F(FrmPrivilegios, OffersTheServersUsersAndTheFiveBranches) {
  auto editor = openEditor(manager_);
  EXPECT_EQ(editor->objectName(), "FrmPrivilegios");
  EXPECT_EQ(editor->windowTitle(), "Privilégios do Usuário");
  EXPECT_EQ(editor->size(), QSize(579, 292));
  QStringList users, branches;
  for (int i = 0; i < editor->eUsuarios->count(); ++i) users << editor->eUsuarios->itemText(i);
  for (int i = 0; i < editor->eLoja->count(); ++i) branches << editor->eLoja->itemText(i);
  EXPECT_TRUE(users.contains(manager_) && users.contains(clerk_)) << users.join(' ').toStdString();
  for (const QString& user : users) EXPECT_NE(user.toUpper(), "SYSDBA");
  QStringList sorted = users;
  // The expected order ignores case, so a lower-case account name is not pushed behind all the
  // upper-case ones.
  std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  EXPECT_EQ(users, sorted);
  EXPECT_EQ(branches, QStringList({"DORVAL", "QUIRAMÇA", "TERMIOLA", "ORBELHA NOVA", "FUNTÁ"}));
  EXPECT_EQ(editor->eUsuarios->currentIndex(), 0);
  EXPECT_EQ(editor->eLoja->currentIndex(), 0);
  EXPECT_EQ(editor->eOpcao[14]->text(), "Privilégios");
  EXPECT_EQ(editor->AdvGlowButton1->text(), "&Aplicar Privilégios");

  // Sent to the branch list and not to the window, to show that the key also works while a child
  // control has the focus.
  QTest::keyClick(editor->eLoja, Qt::Key_Escape);
  EXPECT_FALSE(editor->isVisible()) << "Esc closes the editor from any control";
  EXPECT_TRUE(boxes_.empty());
}

// What the engine itself allows, by plain SQL with the users' own logins: the rights table's rule.
TEST_F(FrmPrivilegios, OnlyHoldersSysdbaAndTheOwnerWriteTheRightsAndNobodyWritesTheTableDirectly) {
  struct Case {
    QString user;
    bool saves;
  };
  for (const Case& c : {Case{clerk_, false}, Case{manager_, true}, Case{set_->user(), true}}) {
    EXPECT_EQ(canSaveRights(c.user), c.saves) << c.user.toStdString();
    // The owner is left out because a table's owner may write it directly in any case.
    if (c.user != set_->user()) EXPECT_FALSE(canWriteTheTable(c.user)) << c.user.toStdString();
  }
  // A plain user cannot make himself a holder, neither through the procedure nor by a grant.
  EXPECT_FALSE(canSaveRights(clerk_, clerk_));
  auto own = fb::AttachmentHandle::attach(set_->support(), clerk_, passwordOf(clerk_));
  EXPECT_THROW(own->executeImmediate("grant insert, delete on autoriza_produtos to user " + clerk_), Error);
  EXPECT_THROW(own->executeImmediate("grant execute on procedure zel_grava_privilegios to user " + clerk_ +
                                     " with grant option"),
               Error);
  // Neither the refused save for himself nor the refused grants left a row behind.
  EXPECT_TRUE(storedRows(clerk_).isEmpty());
  // No account, role or PUBLIC holds a grant to write the table that could outlive a withdrawal.
  EXPECT_EQ(set_->queryValue(set_->support(),
                             "select count(*) from rdb$user_privileges where rdb$relation_name = 'AUTORIZA_PRODUTOS' "
                             "and rdb$privilege in ('I', 'U', 'D') and rdb$user_type <> 5 and rdb$user is distinct "
                             "from (select rdb$owner_name from rdb$relations where rdb$relation_name = "
                             "'AUTORIZA_PRODUTOS')")
                .toInt(),
            0);
  // The gate's read stays open to every login.
  fb::TransactionHandle transaction(*own);
  DataSet rows;
  fb::StatementHandle(*own, transaction, "select * from autoriza_produtos").fetchAll({}, rows);
  // The managers' rows from the suite setup are there, so an empty result would mean that the
  // clerk cannot see them.
  EXPECT_GT(rows.RecordCount(), 0);
}

TEST_F(FrmPrivilegios, SavesOrbelhaNovaAsOrbelhanAndReloadsIt) {
  auto editor = openEditor(manager_);
  choose(editor->eUsuarios, clerk_);
  choose(editor->eLoja, "ORBELHA NOVA");
  // No row exists yet for this user and branch, and the editor shows that as fifteen empty boxes.
  EXPECT_EQ(ticks(*editor), QString(15, '.'));
  tick(*editor, "SS.....S.......");
  QTest::mouseClick(editor->AdvGlowButton1, Qt::LeftButton);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].kind, Dialogs::Kind::Information);
  EXPECT_EQ(boxes_[0].text, "Dados Gravado");
  // The list's "ORBELHA NOVA" is stored as "ORBELHAN". Boxes 0, 1 and 7 were ticked; the query
  // returns the first two rights and the last, hence SIM, SIM, NÃO.
  EXPECT_EQ(storedRows(clerk_), QList<QVariantList>({{"ORBELHAN", "SIM", "SIM", "NÃO"}}));

  // Saving with no box ticked stores a row of fifteen "NÃO".
  choose(editor->eLoja, "FUNTÁ");
  QTest::mouseClick(editor->AdvGlowButton1, Qt::LeftButton);
  // Joining the columns checks all fifteen at once, and also that none is null, since || with a
  // null gives null. "FUNTÁ" is stored without its accent.
  const QVariant noes = set_->queryValue(
      set_->support(),
      "select cadastra_novo || altera_cadastro || altera_estoque || altera_fiscal || altera_localizacao || "
      "visualiza_promocoes || visualiza_estoquecds || tabelas_novo || tabelas_inseriritem || tabelas_excluiritem || "
      "tabelas_excluir || tabelas_promocoes || tabelas_relatorios_vendas || tabelas_relatorios_estoque || "
      "tela_privilegios from autoriza_produtos where cd = 'FUNTA' and usuario = '" + clerk_ + "'");
  QString fifteen;
  for (int i = 0; i < 15; ++i) fifteen += QStringLiteral("NÃO");
  EXPECT_EQ(noes.toString(), fifteen);

  choose(editor->eLoja, "ORBELHA NOVA");
  EXPECT_EQ(ticks(*editor), "SS.....S.......");
  // A new editor has nothing but the database to fill its boxes from, so the next check cannot
  // pass on ticks left in the old one.
  editor.reset();
  auto again = openEditor(manager_);
  choose(again->eUsuarios, clerk_);
  choose(again->eLoja, "ORBELHA NOVA");
  EXPECT_EQ(ticks(*again), "SS.....S.......");
  EXPECT_EQ(storedRows(clerk_).size(), 2) << "one row per user and branch";
}

TEST_F(FrmPrivilegios, TicksChangeOnlyTheScreenUntilSaved) {
  setRights(clerk_, "TERMIOLA", "S.S.S.S.S.S.S.S");
  auto editor = openEditor(manager_);
  choose(editor->eUsuarios, clerk_);
  choose(editor->eLoja, "TERMIOLA");
  EXPECT_EQ(ticks(*editor), "S.S.S.S.S.S.S.S");
  // This button inverts the boxes: eight ticks become the seven others, and a second click brings
  // the eight back.
  QTest::mouseClick(editor->AdvGlowButton3, Qt::LeftButton);
  EXPECT_EQ(ticks(*editor), ".S.S.S.S.S.S.S.");
  QTest::mouseClick(editor->AdvGlowButton3, Qt::LeftButton);
  EXPECT_EQ(ticks(*editor), "S.S.S.S.S.S.S.S");
  // This button ticks all the boxes, whatever they showed before.
  QTest::mouseClick(editor->AdvGlowButton2, Qt::LeftButton);
  EXPECT_EQ(ticks(*editor), QString(15, 'S'));

  choose(editor->eLoja, "FUNTÁ");  // another branch drops the ticks
  choose(editor->eLoja, "TERMIOLA");
  // Coming back reads the stored row again, so the fifteen unsaved ticks are gone and the eight
  // stored ones return.
  EXPECT_EQ(ticks(*editor), "S.S.S.S.S.S.S.S");
  QTest::mouseClick(editor->AdvGlowButton2, Qt::LeftButton);
  choose(editor->eUsuarios, manager_);  // so does another user
  choose(editor->eUsuarios, clerk_);
  EXPECT_EQ(ticks(*editor), "S.S.S.S.S.S.S.S");
  // Unsaved ticks are dropped without a question or a message.
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(FrmPrivilegios, TelaPrivilegiosLetsWriteTheRightsAndItsLastWithdrawalEndsThatAtOnce) {
  auto editor = openEditor(manager_);
  choose(editor->eUsuarios, clerk_);
  choose(editor->eLoja, "QUIRAMÇA");
  tick(*editor, "..............S");
  QTest::mouseClick(editor->AdvGlowButton1, Qt::LeftButton);
  choose(editor->eLoja, "DORVAL");
  tick(*editor, "S.............S");
  QTest::mouseClick(editor->AdvGlowButton1, Qt::LeftButton);
  EXPECT_TRUE(canSaveRights(clerk_));

  // The right to write counts across branches: DORVAL loses it here, but one row with "SIM" is
  // enough.
  tick(*editor, "S..............");  // still "SIM" at QUIRAMÇA
  QTest::mouseClick(editor->AdvGlowButton1, Qt::LeftButton);
  EXPECT_TRUE(canSaveRights(clerk_));

  choose(editor->eLoja, "QUIRAMÇA");
  tick(*editor, "...............");  // the last one
  QTest::mouseClick(editor->AdvGlowButton1, Qt::LeftButton);
  // The clerk still has a row with other rights at DORVAL, yet without Tela_Privilegios in one of
  // his rows the procedure refuses him.
  EXPECT_FALSE(canSaveRights(clerk_));
  EXPECT_FALSE(canWriteTheTable(clerk_));
  for (const Dialogs::Request& box : boxes_) EXPECT_EQ(box.text, "Dados Gravado");
}

// A holder who gave himself more by SQL keeps nothing once another holder withdraws his right.
TEST_F(FrmPrivilegios, AWithdrawnHolderWritesNothingMoreWhoeverWithdrewIt) {
  {
    auto editor = openEditor(manager_);
    choose(editor->eUsuarios, clerk_);
    // No branch is chosen, so this goes to DORVAL, the first entry and the branch that
    // canSaveRights() writes.
    tick(*editor, "..............S");
    QTest::mouseClick(editor->AdvGlowButton1, Qt::LeftButton);
  }
  // This call also changes the data: the clerk's DORVAL row now has all fifteen rights, which the
  // deputy's editor then loads.
  ASSERT_TRUE(canSaveRights(clerk_, clerk_)) << "as a holder he may write his own row, every right included";
  {
    auto editor = openEditor(deputy_);  // another holder than the one who gave it
    choose(editor->eUsuarios, clerk_);
    // Takes away fourteen of the fifteen rights, Tela_Privilegios among them, and leaves the
    // first.
    tick(*editor, "S..............");
    QTest::mouseClick(editor->AdvGlowButton1, Qt::LeftButton);
  }
  ASSERT_EQ(boxes_.size(), 2u);
  EXPECT_EQ(boxes_[1].text, "Dados Gravado");
  EXPECT_FALSE(canSaveRights(clerk_, clerk_));
  EXPECT_FALSE(canWriteTheTable(clerk_));
  EXPECT_EQ(storedRows(clerk_), QList<QVariantList>({{"DORVAL", "SIM", "NÃO", "NÃO"}}));
}

TEST_F(FrmPrivilegios, ASaveByAUserWithoutTheRightFailsAndStoresNothing) {
  setRights(clerk_, "DORVAL", "S..............");
  auto editor = openEditor(clerk_);  // the editor opens only for privileged users; its database holds the line too
  // He tries to give himself every right at DORVAL, where he holds only the first.
  choose(editor->eUsuarios, clerk_);
  QTest::mouseClick(editor->AdvGlowButton2, Qt::LeftButton);
  QTest::mouseClick(editor->AdvGlowButton1, Qt::LeftButton);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].kind, Dialogs::Kind::Error);
  EXPECT_TRUE(boxes_[0].text.contains("altera os privilégios")) << boxes_[0].text.toStdString();
  // A save that went through would give "SIMSIM"; "SIMNÃO" is the row as it was prepared.
  EXPECT_EQ(set_->queryValue(set_->support(), "select cadastra_novo || altera_cadastro from autoriza_produtos "
                                              "where cd = 'DORVAL' and usuario = '" + clerk_ + "'"),
            QVariant("SIMNÃO"));
}

TEST_F(FrmPrivilegios, DoesNotOpenWhenTheUsersOrTheSupportDatabaseCannotBeRead) {
  {
    // First the user's login is right and the administrator's password in the settings is wrong,
    // so the user list cannot be read. The second case has a wrong password for the user himself.
    EditedSettings wrongAdmin(set_->iniPath(), "AdminPassword=" + set_->password(), "AdminPassword=errada");
    TFrmPrivilegios editor;
    EXPECT_THROW(editor.Abrir({"user_name=" + manager_, "password=" + passwordOf(manager_)}), Error);
  }
  TFrmPrivilegios editor;
  EXPECT_THROW(editor.Abrir({"user_name=" + manager_, "password=errada"}), Error);
}

TEST_F(FrmPrivilegios, TheMainScreensCommandOpensTheEditorAndItsOwnRightsCountOnClose) {
  {
    // The block closes the clerk's session before the manager logs in, as both logins set the same
    // SessionRights.
    MainScreenSession clerk(set_->branch(BranchId::Dorval), clerk_, passwordOf(clerk_));
    EXPECT_FALSE(clerk.screen->btPrivilegios->isEnabled()) << "without Tela_Privilegios";
  }
  MainScreenSession session(set_->branch(BranchId::Dorval), manager_, passwordOf(manager_));
  ASSERT_NE(session.screen, nullptr);
  ASSERT_TRUE(session.screen->btPrivilegios->isEnabled());
  ASSERT_TRUE(SessionRights.Cadastra_Novo);

  bool shown = false;
  QTimer::singleShot(0, [&] {
    auto* editor = qobject_cast<TFrmPrivilegios*>(QApplication::activeModalWidget());
    ASSERT_NE(editor, nullptr);
    shown = true;
    // The manager edits his own row, so that the effect shows in the session that is still open.
    choose(editor->eUsuarios, manager_);
    EXPECT_EQ(ticks(*editor), QString(15, 'S'));
    tick(*editor, ".SSSSSSSSSSSSSS");  // gives up "Inserir produto" at DORVAL
    QTest::mouseClick(editor->AdvGlowButton1, Qt::LeftButton);
    QTest::keyClick(editor->eUsuarios, Qt::Key_Escape);
  });
  session.screen->btPrivilegios->click();
  EXPECT_TRUE(shown);
  // No new login took place: closing the editor was enough to bring the saved change into the
  // running session.
  EXPECT_FALSE(SessionRights.Cadastra_Novo) << "the gate ran again when the editor closed";
  EXPECT_TRUE(SessionRights.Tela_Privilegios);
  ASSERT_EQ(session.boxes.size(), 1u);
  EXPECT_EQ(session.boxes[0].text, "Dados Gravado");
  // The users are shared by the suite, so the manager gets his full row back for the tests that
  // follow.
  setRights(manager_, "DORVAL", QString(15, 'S'));

  // An editor whose user list cannot be read does not open.
  EditedSettings wrongAdmin(set_->iniPath(), "AdminPassword=" + set_->password(), "AdminPassword=errada");
  bool opened = false;
  QTimer::singleShot(0, [&] {
    // Closes the editor should it open after all, so that the click returns and the test fails
    // instead of waiting forever.
    if (auto* dialog = QApplication::activeModalWidget()) {
      opened = true;
      dialog->close();
    }
  });
  session.screen->btPrivilegios->click();
  EXPECT_FALSE(opened);
  ASSERT_EQ(session.boxes.size(), 2u);
  EXPECT_EQ(session.boxes[1].kind, Dialogs::Kind::Error);
  // The message reaches an ordinary user, so it must not show the database password.
  EXPECT_FALSE(session.boxes[1].text.contains(set_->password()));
}

TEST_F(FrmPrivilegios, CopiesAnotherUsersRightsAtEveryBranchInOneCallAndShowsThemInTheHistory) {
  set_->attach(set_->support())->executeImmediate("delete from historico_privilegios where usuario = '" + clerk_ + "'");
  setRights(clerk_, "TERMIOLA", "SSSSSSSSSSSSSSS");  // goes: the deputy holds nothing there
  setRights(deputy_, "FUNTA", "S.S.S.S.S.S.S.S");
  auto editor = openEditor(manager_);
  choose(editor->eUsuarios, clerk_);
  typed_ = deputy_.toLower();  // typed as it comes
  QTest::mouseClick(editor->btCopiar, Qt::LeftButton);
  ASSERT_EQ(boxes_.size(), 3u);
  EXPECT_EQ(boxes_[0].kind, Dialogs::Kind::Input);
  EXPECT_TRUE(boxes_[0].text.contains(deputy_)) << "the users offered are listed";
  EXPECT_EQ(boxes_[1].kind, Dialogs::Kind::Confirmation);
  EXPECT_EQ(boxes_[2].text, QStringLiteral("Privilégios de %1 copiados para %2 em todas as lojas.").arg(deputy_, clerk_));
  EXPECT_EQ(storedRows(clerk_), QList<QVariantList>({{"DORVAL", "SIM", "SIM", "SIM"}, {"FUNTA", "SIM", QStringLiteral("NÃO"), "SIM"},
                                                     {"TERMIOLA", QStringLiteral("NÃO"), QStringLiteral("NÃO"), QStringLiteral("NÃO")}}));
  const auto history = set_->queryRows(
      set_->support(), "select distinct trim(autor), trim(operacao) from historico_privilegios where usuario = '" + clerk_ + "'");
  EXPECT_EQ(history, QList<QVariantList>({{manager_, QStringLiteral("Cópia de ") + deputy_}})) << "stamped by the engine's user";

  boxes_.clear();
  bool shown = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<TFrmHistorico*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    shown = true;
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Histórico dos privilégios de ") + clerk_);
    EXPECT_EQ(dialog->entries().size(), size_t(15 + 8 + 15)) << "DORVAL's and FUNTA's rights given, TERMIOLA's taken";
    EXPECT_EQ(dialog->entries().front().user, manager_);
    dialog->reject();
  });
  QTest::mouseClick(editor->btHistorico, Qt::LeftButton);
  EXPECT_TRUE(shown);
}

TEST_F(FrmPrivilegios, TheCopyAndTheSaveAreTheDatabasesOwnRule) {
  const auto runs = [](const QString& user, const QString& sql) {
    auto attachment = fb::AttachmentHandle::attach(set_->support(), user, passwordFor(user));
    try {
      attachment->executeImmediate(sql);
      return QString();
    } catch (const Error& e) {
      return e.message();
    }
  };
  const QString copy = "execute procedure zel_copia_privilegios ('" + manager_ + "', '" + clerk_ + "')";
  EXPECT_TRUE(runs(clerk_, copy).contains("ZEL_SEM_PRIVILEGIOS")) << "a clerk cannot give himself a manager's rights";
  EXPECT_TRUE(storedRows(clerk_).isEmpty());
  EXPECT_EQ(runs(manager_, copy), QString());
  EXPECT_TRUE(runs(manager_, "execute procedure zel_copia_privilegios ('" + clerk_ + "', '" + clerk_ + "')").contains("ZEL_COPIA_INVALIDA"));
  const QString save = "execute procedure zel_grava_privilegios ('" + clerk_ +
                       "', 'MATRIZ', 'SIM', 'SIM', 'SIM', 'SIM', 'SIM', 'SIM', 'SIM', 'SIM', 'SIM', 'SIM', 'SIM', 'SIM', 'SIM', 'SIM', 'SIM')";
  EXPECT_TRUE(runs(manager_, save).contains(QStringLiteral("A loja MATRIZ não está no catálogo das lojas."))) << runs(manager_, save).toStdString();
  for (const char* sql : {"insert into historico_privilegios (momento, usuario, cd, direito) values (current_timestamp, 'X', 'DORVAL', 'Y')",
                          "delete from historico_privilegios",
                          "execute procedure zel_substitui_privilegios ('X', 'DORVAL', 'SIM', 'SIM', 'SIM', 'SIM', 'SIM', 'SIM', "
                          "'SIM', 'SIM', 'SIM', 'SIM', 'SIM', 'SIM', 'SIM', 'SIM', 'SIM', 'x')"})
    EXPECT_FALSE(runs(manager_, QString::fromLatin1(sql)).isEmpty()) << sql;
}

}  // namespace
}  // namespace mercalis::test
