// The main screen on the test server through a simulated link: the list's text BLOBs are read
// when drawn and in the background (most inline by one statement, the long ones as BLOBs), and
// the screen shows what a full read shows.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <map>

#include "fixtures/TestDatabaseSet.h"
#include "platform/grid/CellParams.h"
#include "platform/grid/DataGrid.h"
#include "plugin/Branch.h"
#include "relay/LinkRelay.h"
#include "screens/EditedSettings.h"
#include "screens/MainScreenSession.h"

namespace mercalis::test {
namespace {

using namespace std::chrono_literals;

class MainScreenOverLink : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!TestDatabaseSet::serverConfigured()) return;
    set_ = new TestDatabaseSet({.demo = true, .products = 3000, .server = true, .branchesOnly = true});
    // Texts past the inline width, spread over the list, are read one by one as BLOBs: the
    // background reading still needs the link after the other texts have come in one answer.
    executeOn(*set_, dorval(),
              "update produtos set obs = rpad(obs, 2000, '.') where obs is not null and mod(codigo, 10) = 0");
    for (const QVariantList& row : set_->queryRows(dorval(), "select codigo, obs from produtos"))
      fullRead_[row[0].toInt()] = row[1];
  }
  static void TearDownTestSuite() {
    delete set_;
    set_ = nullptr;
    fullRead_.clear();
  }
  static QString dorval() { return set_->branch(BranchId::Dorval); }

  void SetUp() override {
    MERCALIS_SKIP_WITHOUT_TEST_SERVER();
    const QString server = qEnvironmentVariable("MERCALIS_TEST_SERVER");
    link_ = std::make_unique<relay::LinkRelay>(server.toStdString(), 3050,
                                               relay::LinkOptions{.oneWayDelay = 2ms});
    const QString viaLink = QStringLiteral("127.0.0.1/%1").arg(link_->port());
    settings_ = std::make_unique<EditedSettings>(set_->iniPath(), "DatabaseServer=" + server,
                                                 "DatabaseServer=" + viaLink);
    const QString path = dorval().mid(dorval().indexOf(u':') + 1);
    session_ = std::make_unique<MainScreenSession>(viaLink + ":" + path, "SYSDBA", set_->password());
    ASSERT_TRUE(session_->screen);
    ASSERT_GT(list().unreadCount(), 0) << "the background reading finished before the test could look";
  }
  void TearDown() override {
    session_.reset();
    settings_.reset();
    link_.reset();
  }

  TFormPrincipal& screen() { return *session_->screen; }
  TKestIBQuery& list() { return screen().Qry_Produtos; }
  static void runEventsUntil(const std::function<bool()>& done, int msecs = 60000) {
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < msecs) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  // Every listed row's OBS as a full read gives it, for the rows of the view.
  void expectTextsOfAFullRead(int records) {
    const Field& codigo = list().FieldByName("CODIGO");
    const Field& obs = list().FieldByName("OBS");
    for (int record = 0; record < records; ++record) {
      const int row = list().rowAt(record);
      const QVariant expected = fullRead_.at(int(codigo.integerAt(row)));
      ASSERT_EQ(obs.isNullAt(row), expected.isNull()) << record;
      ASSERT_EQ(obs.stringAt(row), expected.toString()) << record;
    }
  }
  void pressEnterInEmptySearch() {
    screen().eValor->clear();
    QTest::keyClick(screen().eValor, Qt::Key_Return);  // reloads the list
  }
  // Attachments to the head office other than the one asking.
  int otherAttachments() {
    return set_->queryValue(dorval(), "select count(*) from mon$attachments where mon$attachment_id <> "
                                      "current_connection and mon$remote_protocol is not null")
        .toInt();
  }

  static TestDatabaseSet* set_;
  static std::map<int, QVariant> fullRead_;
  std::unique_ptr<relay::LinkRelay> link_;
  std::unique_ptr<EditedSettings> settings_;
  std::unique_ptr<MainScreenSession> session_;
};
TestDatabaseSet* MainScreenOverLink::set_ = nullptr;
std::map<int, QVariant> MainScreenOverLink::fullRead_;

TEST_F(MainScreenOverLink, TheFirstScreenShowsTheColoursAndTextsOfAFullRead) {
  DataGrid* grid = screen().Grade;
  grid->grab();  // draws the first screen
  const int visible = grid->rowAt(grid->viewport()->height() - 1) + 1;
  ASSERT_GT(visible, 5);
  const Field& obs = list().FieldByName("OBS");
  const Field& codigo = list().FieldByName("CODIGO");
  for (int record = 0; record < visible; ++record) {
    const int row = list().rowAt(record);
    EXPECT_FALSE(obs.isUnreadAt(row)) << "drawn, so read: record " << record;
    const QString expected = fullRead_.at(int(codigo.integerAt(row))).toString();
    const CellParams params = grid->cellParams(grid->model()->index(record, 3), grid->font(), false);
    EXPECT_EQ(params.fontColor == QColor(128, 0, 0), expected.trimmed().size() >= 5) << "record " << record;
  }
  EXPECT_GT(list().unreadCount(), 0) << "the rows below the screen wait for the background";
  expectTextsOfAFullRead(visible);

  runEventsUntil([&] { return list().unreadCount() == 0; });
  EXPECT_EQ(list().unreadCount(), 0);
  expectTextsOfAFullRead(list().RecordCount());
  EXPECT_TRUE(session_->boxes.empty());
}

TEST_F(MainScreenOverLink, ASearchOrASortOnObsGivesWhatItGivesWithEveryTextRead) {
  // The first row, in the list's order, whose observation starts with a text that several share.
  QString prefix;
  int expected = 0;
  const Field& codigo = list().FieldByName("CODIGO");
  for (int record = 0; record < list().RecordCount() && !expected; ++record) {
    const QString text = fullRead_.at(int(codigo.integerAt(list().rowAt(record)))).toString();
    if (text.trimmed().size() >= 5) {
      prefix = text.left(4);
      expected = int(codigo.integerAt(list().rowAt(record)));
    }
  }
  ASSERT_TRUE(expected);
  list().Last();
  screen().cCampos->setCurrentIndex(screen().cCampos->findText(QString::fromUtf8("Observações")));
  QTest::keyClicks(screen().eValor, prefix);
  QTest::keyClick(screen().eValor, Qt::Key_Return);
  EXPECT_EQ(session_->codeAtCursor(), expected);
  EXPECT_EQ(list().unreadCount(), 0) << "a search on OBS reads what is left first";

  // The observations cannot be sorted: the same refusal as with every text in place.
  const QList<int> before = session_->listedCodes();
  DataGrid* grid = screen().Grade;
  emit grid->titleClicked(grid->findColumn("OBS"), "OBS");
  ASSERT_EQ(session_->boxes.size(), 1u);
  EXPECT_EQ(session_->boxes[0].text,
            "Não é possível ordenar por essa coluna: Field 'OBS' is a memo field and cannot be indexed");
  EXPECT_EQ(session_->listedCodes(), before);
}

TEST_F(MainScreenOverLink, AReloadOrACloseDuringTheBackgroundReadingLeavesNothingRunningOrStale) {
  screen().CMoto->click();  // the list without the motorcycle family, loaded while the texts wait
  EXPECT_FALSE(list().SQL().Text().contains("'M'"));
  runEventsUntil([&] { return list().unreadCount() == 0; });
  expectTextsOfAFullRead(list().RecordCount());
  for (const int code : session_->listedCodes()) ASSERT_NE(code, 0);

  pressEnterInEmptySearch();
  runEventsUntil([&] { return otherAttachments() == 1; }, 5000);
  EXPECT_EQ(otherAttachments(), 1) << "the reloaded list's connection; the old one went a moment after its rows";
  pressEnterInEmptySearch();  // and closed while this list's texts are read
  ASSERT_GT(list().unreadCount(), 0);
  session_->close();
  QCoreApplication::processEvents();
  const uint64_t sent = link_->bytesToServer();
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_EQ(link_->bytesToServer(), sent) << "nothing reads after the close";
  runEventsUntil([&] { return otherAttachments() == 0; }, 5000);
  EXPECT_EQ(otherAttachments(), 0);
}

TEST_F(MainScreenOverLink, ALinkCutDuringTheBackgroundReadingIsReportedOnceAndAReloadWorks) {
  session_->answerYes = false;  // the reload comes from the search box below
  link_->cutAll();
  runEventsUntil([&] { return !session_->boxes.empty(); }, 10000);
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  ASSERT_EQ(session_->boxes.size(), 1u);
  // The main screen's one box for a lost connection: the engine's message and the reload offer.
  EXPECT_EQ(session_->boxes[0].kind, Dialogs::Kind::Confirmation);
  EXPECT_TRUE(session_->boxes[0].text.endsWith("Recarregar a lista de produtos?")) << session_->boxes[0].text.toStdString();
  EXPECT_FALSE(session_->boxes[0].text.startsWith("Recarregar"));
  EXPECT_GT(list().unreadCount(), 0) << "what could not be read stays unread";

  pressEnterInEmptySearch();
  EXPECT_GT(list().RecordCount(), 0);
  runEventsUntil([&] { return list().unreadCount() == 0; });
  expectTextsOfAFullRead(list().RecordCount());
}

}  // namespace
}  // namespace mercalis::test
