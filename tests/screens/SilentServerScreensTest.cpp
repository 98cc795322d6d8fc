// Screens on the test server through a link that stops answering, with waits of 2 s: an action
// pays for the silent server once, connects to it no more, and its message names the action and
// the database that did not answer. Bounded: each wait is the settings' 2 s.
#include <gtest/gtest.h>
#include <QLineEdit>
#include "screens/main/TFormPrincipal.h"
#include "platform/grid/DataGrid.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include "data/DatabaseAction.h"
#include "fixtures/TestDatabaseSet.h"
#include "plugin/Branch.h"
#include "relay/LinkRelay.h"
#include "screens/EditedSettings.h"
#include "screens/MainScreenSession.h"
#include "screens/comparison/TFrmCompararFiliais.h"
#include "screens/registration/RegistrationEditPlan.h"
#include "util/BranchChange.h"
#include "util/BranchConnections.h"

namespace mercalis::test {
namespace {

// Puts a relay between the screens and the test server and makes it stop answering in the middle
// of a test. The database set is created once for the suite, while each test gets its own relay
// and settings that lead through it. A test notes how many connections the relay has accepted,
// stalls it, runs one action, and then checks the count and the messages. The set's own queries do
// not use the relay's address, so reference values can be read apart from it.
class SilentServerScreens : public ::testing::Test {
 protected:
  // Without a server the pointer stays null. The skip at the start of SetUp then keeps every later
  // use of it from running.
  static void SetUpTestSuite() {
    if (TestDatabaseSet::serverConfigured())
      set_ = new TestDatabaseSet({.demo = true, .products = 40, .server = true, .branchesOnly = true});
  }
  static void TearDownTestSuite() {
    delete set_;
    set_ = nullptr;
  }

  void SetUp() override {
    MERCALIS_SKIP_WITHOUT_TEST_SERVER();
    const QString server = qEnvironmentVariable("MERCALIS_TEST_SERVER");
    link_ = std::make_unique<relay::LinkRelay>(server.toStdString(), 3050);
    viaLink_ = QStringLiteral("127.0.0.1/%1").arg(link_->port());
    // Replaces one settings line with three, so that branches looked up through the settings also
    // pass the relay and give up after 2 seconds.
    settings_ = std::make_unique<EditedSettings>(
        set_->iniPath(), "DatabaseServer=" + server,
        "DatabaseServer=" + viaLink_ + "\nDatabaseTimeout=2\nDatabaseConnectTimeout=2");
  }
  // Also runs after a skipped SetUp, where both pointers are still empty and reset does nothing.
  // The settings go before the relay whose port they name.
  void TearDown() override {
    settings_.reset();
    link_.reset();
  }
  // Cuts at the first colon only: "host/3051:/data/a.fdb" gives "/data/a.fdb". Without a colon
  // indexOf returns -1, and the whole text comes back.
  static QString pathOf(const QString& connection) { return connection.mid(connection.indexOf(u':') + 1); }

  static TestDatabaseSet* set_;
  std::unique_ptr<relay::LinkRelay> link_;
  QString viaLink_;
  std::unique_ptr<EditedSettings> settings_;
};
TestDatabaseSet* SilentServerScreens::set_ = nullptr;

TEST_F(SilentServerScreens, ARefreshWaitsOnceConnectsNoMoreAndSaysWhatItWasDoing) {
  MainScreenSession session(viaLink_ + ":" + pathOf(set_->branch(BranchId::Dorval)), "SYSDBA", set_->password());
  ASSERT_TRUE(session.screen);
  ASSERT_GT(session.screen->Qry_Produtos.RecordCount(), 0);
  // The list's texts are read in the background; the link goes silent once they are all in.
  QElapsedTimer waited;
  waited.start();
  // The waiting loop keeps processing events so that the background reading can go on, and it
  // gives up after 60 seconds.
  while (session.screen->Qry_Produtos.unreadCount() > 0 && waited.elapsed() < 60000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  session.boxes.clear();

  link_->setStalled(true);
  // The baseline is taken once the link is silent and before the click, so any later connection
  // belongs to the refresh.
  const int connects = link_->connectionsAccepted();
  QTest::mouseClick(session.screen->Button1, Qt::LeftButton);
  ASSERT_EQ(session.boxes.size(), 1u);
  const QString message = session.boxes[0].text;
  EXPECT_TRUE(message.startsWith("Carregar a lista de produtos de DORVAL: o banco de dados " + viaLink_ + ":"))
      << message.toStdString();
  EXPECT_TRUE(message.contains("não respondeu em 2 segundos")) << message.toStdString();
  EXPECT_EQ(link_->connectionsAccepted(), connects) << "no reconnect inside the refresh";

  link_->setStalled(false);
  session.boxes.clear();
  QTest::mouseClick(session.screen->Button1, Qt::LeftButton);
  EXPECT_TRUE(session.boxes.empty()) << session.boxes[0].text.toStdString();
  EXPECT_GT(session.screen->Qry_Produtos.RecordCount(), 0) << "the next refresh connects again";
}

TEST_F(SilentServerScreens, AQuickEditOnASilentServerWaitsOnceTheSupportDatabasesConnectIncluded) {
  MainScreenSession session(viaLink_ + ":" + pathOf(set_->branch(BranchId::Dorval)), "SYSDBA", set_->password());
  ASSERT_TRUE(session.screen);
  TFormPrincipal& screen = *session.screen;
  ASSERT_FALSE(screen.Qry_Produtos.IsEmpty());
  screen.IBSuporte.Close();  // the branch list is read anew, through the link
  DataGrid* grid = screen.Grade;
  grid->setCurrentIndex(grid->model()->index(screen.Qry_Produtos.RecNo() - 1, grid->findColumn("NOME")));
  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_F2);
  ASSERT_TRUE(screen.Edit2->isVisible());
  QTest::keyClicks(screen.Edit2, "x");
  session.boxes.clear();
  link_->setStalled(true);
  const int connects = link_->connectionsAccepted();
  QElapsedTimer waited;
  waited.start();
  QTest::keyClick(screen.Edit2, Qt::Key_Return);
  link_->setStalled(false);
  EXPECT_LE(link_->connectionsAccepted(), connects + 1) << "one connect waited for, none after it";
  ASSERT_EQ(session.boxes.size(), 1u);
  EXPECT_TRUE(session.boxes[0].text.contains(QString::fromUtf8("não respondeu em 2 segundos"))) << session.boxes[0].text.toStdString();
}

TEST_F(SilentServerScreens, ComparingTheBranchesOfASilentServerWaitsForTheFirstOnly) {
  const qint64 reference = set_->queryValue(set_->branch(BranchId::Dorval),
                                            "select first 1 codigo from produtos where codigo = codigo_referencia order by codigo")
                               .toLongLong();
  const QStringList login = {"user_name=SYSDBA", "password=" + set_->password()};
  TFrmCompararFiliais dialog(reference, "PRODUTO", BranchId::Dorval, login);
  // A first load over the working link shows that every branch can be reached, so the failures
  // below come from the stall alone.
  dialog.Carregar();
  EXPECT_FALSE(dialog.lStatus->text().contains("inacessível")) << dialog.lStatus->text().toStdString();

  link_->setStalled(true);
  const int connects = link_->connectionsAccepted();
  QTest::mouseClick(dialog.btAtualizar, Qt::LeftButton);
  // The relay may accept one connection that then gets no answer. The other branches are on the
  // same server and must be given up without a try of their own, yet the status still names each
  // of them.
  EXPECT_LE(link_->connectionsAccepted(), connects + 1) << "one connect waited for, none after it";
  const QString status = dialog.lStatus->text();
  for (BranchId branch : mainScreenBranches())
    EXPECT_TRUE(status.contains(branchOf(branch).Name + " inacessível: Comparar Filiais: o servidor do banco de dados "))
        << branchOf(branch).Name.toStdString() << ": " << status.toStdString();

  link_->setStalled(false);
  QTest::mouseClick(dialog.btAtualizar, Qt::LeftButton);
  EXPECT_FALSE(dialog.lStatus->text().contains("inacessível")) << "the next read connects again";
}

TEST_F(SilentServerScreens, AChangeToTheBranchesOfASilentServerWaitsForTheFirstOnly) {
  RegistrationEdit edit;
  edit.codigo = edit.referencia = 1;
  edit.nome = QStringLiteral("NOME");
  std::vector<Dialogs::Request> boxes;
  ScopedResponder responder([&](const Dialogs::Request& r) {
    boxes.push_back(r);
    return Dialogs::Answer{};
  });
  QWidget screen;
  BranchChange change(screen, {"user_name=SYSDBA", "password=" + set_->password()});
  link_->setStalled(true);
  const int connects = link_->connectionsAccepted();
  EXPECT_FALSE(change.run(registrationEditPlan(registrationEditIntent(edit), BranchConnections()), "Dados gravado"));
  link_->setStalled(false);
  EXPECT_LE(link_->connectionsAccepted(), connects + 1) << "one connect waited for, none after it";
  ASSERT_EQ(boxes.size(), 1u);
  for (BranchId branch : operationOrder(BranchOperation::RegistrationEdit))
    EXPECT_TRUE(boxes[0].text.contains("  " + branchOf(branch).Name + QStringLiteral(": Alteração do cadastro: ")))
        << branchOf(branch).Name.toStdString() << ": " << boxes[0].text.toStdString();
}

}  // namespace
}  // namespace mercalis::test
