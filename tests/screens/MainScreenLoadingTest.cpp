// The main list while it loads, on a catalogue too large to come in one go: the first screenful
// at once and the rest with the events, the status line following; the grid scrolls and quick
// edits the rows read meanwhile; a search beyond them and a sort wait for the rest; a reload or
// closing the screen ends the load, and a link that breaks keeps the rows read and says how many.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "fixtures/TestDatabaseSet.h"
#include "platform/grid/DataGrid.h"
#include "plugin/Branch.h"
#include "screens/MainScreenSession.h"
#include "screens/ServerThroughLink.h"
#include "util/GridSort.h"

namespace mercalis::test {
namespace {

using namespace std::chrono_literals;

constexpr int kProducts = 20000;
const char* const kListed = "select count(*) from produtos where codigo < 5000000 and filo in ('B', 'K', 'M', 'O')";

void runEventsUntil(const std::function<bool()>& done, int msecs = 60000) {
  QElapsedTimer waited;
  waited.start();
  while (!done() && waited.elapsed() < msecs) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

class MainScreenLoading : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    set_ = new TestDatabaseSet({.demo = true, .products = kProducts, .branchesOnly = true});
    listed_ = set_->queryValue(dorval(), kListed).toInt();
  }
  static void TearDownTestSuite() {
    delete set_;
    set_ = nullptr;
  }
  static QString dorval() { return set_->branch(BranchId::Dorval); }

  void SetUp() override {
    session_ = std::make_unique<MainScreenSession>(dorval(), "SYSDBA", QString(), false);
    ASSERT_TRUE(session_->screen);
    ASSERT_TRUE(list().loadingRows()) << "the list came whole: too small to see it load";
  }
  TFormPrincipal& screen() { return *session_->screen; }
  TKestIBQuery& list() { return screen().Qry_Produtos; }
  DataGrid& grid() { return *screen().Grade; }
  QString statusLine() { return screen().lLista->text(); }
  static QString count(int n) { return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(n); }

  static TestDatabaseSet* set_;
  static int listed_;
  std::unique_ptr<MainScreenSession> session_;
};
TestDatabaseSet* MainScreenLoading::set_ = nullptr;
int MainScreenLoading::listed_ = 0;

TEST_F(MainScreenLoading, TheFirstRowsShowBeforeTheLoadEndsAndTheRestFollow) {
  ASSERT_GT(listed_, 10 * TFormPrincipal::kFirstRows);
  EXPECT_EQ(list().RecordCount(), TFormPrincipal::kFirstRows);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the screen is the clerk's while the rest comes";
  EXPECT_EQ(statusLine(), "Carregando a lista: " + count(TFormPrincipal::kFirstRows) + " produtos...");
  grid().grab();  // draws the first screen
  const QModelIndex first = grid().model()->index(0, grid().findColumn("CODIGO"));
  EXPECT_EQ(first.data().toString(), list().FieldByName("CODIGO").displayTextAt(list().rowAt(0)));
  EXPECT_EQ(grid().model()->rowCount(), TFormPrincipal::kFirstRows);

  // The grid moves over the rows read so far, and the rows keep coming.
  grid().setFocus();
  QTest::keyClick(&grid(), Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(list().RecNo(), TFormPrincipal::kFirstRows);
  runEventsUntil([&] { return list().RecordCount() > 2 * TFormPrincipal::kFirstRows; });
  ASSERT_TRUE(list().loadingRows());
  list().Last();  // past the rows the grid has heard of: it takes them at once
  EXPECT_GT(list().RecNo(), 2 * TFormPrincipal::kFirstRows);
  EXPECT_EQ(grid().currentIndex().row() + 1, list().RecNo()) << "the grid and the list agree on the current row";
  const int current = list().FieldByName("CODIGO").AsInteger();

  runEventsUntil([&] { return !list().loadingRows(); });
  EXPECT_EQ(list().RecordCount(), listed_);
  EXPECT_EQ(grid().model()->rowCount(), listed_);
  EXPECT_EQ(list().FieldByName("CODIGO").AsInteger(), current) << "the current row stayed where the clerk left it";
  EXPECT_EQ(statusLine(), count(listed_) + " produtos");
  EXPECT_TRUE(session_->boxes.empty());
}

TEST_F(MainScreenLoading, AQuickEditOfARowReadIsWrittenWhileTheRestComes) {
  const int code = int(list().FieldByName("CODIGO").integerAt(list().rowAt(50)));
  ASSERT_TRUE(list().Locate("CODIGO", code));
  const int column = grid().findColumn("NOVIDADES");  // one store's mark: the connected database only
  grid().setCurrentIndex(grid().model()->index(list().RecNo() - 1, column));
  grid().setFocus();
  QTest::keyClick(&grid(), Qt::Key_F2);
  ASSERT_TRUE(screen().Edit2->isVisible());
  screen().Edit2->selectAll();
  QTest::keyClicks(screen().Edit2, "200");
  QTest::keyClick(screen().Edit2, Qt::Key_Return);
  EXPECT_FALSE(screen().Edit2->isVisible());
  const int reference = int(list().FieldByName("CODIGO_REFERENCIA").integerAt(list().rowAt(50)));
  EXPECT_EQ(set_->queryValue(dorval(), QStringLiteral("select min(novidades) from produtos where codigo_referencia = %1")
                                           .arg(reference))
                .toInt(),
            200);
  runEventsUntil([&] { return !list().loadingRows(); });
  EXPECT_EQ(list().RecordCount(), listed_);
  ASSERT_TRUE(list().Locate("CODIGO", code));
  EXPECT_EQ(list().FieldByName("NOVIDADES").AsInteger(), 200) << "the row shows what was written";
  EXPECT_TRUE(session_->boxes.empty());
  executeOn(*set_, dorval(), QStringLiteral("update produtos set novidades = 0 where codigo_referencia = %1").arg(reference));
}

TEST_F(MainScreenLoading, ASearchBeyondTheRowsReadAndASortTakeTheRestFirst) {
  // The list's last product, as the same statement gives the rows.
  const int last = set_->queryRows(dorval(), list().SQL().Text()).last().first().toInt();
  screen().cCampos->setCurrentIndex(0);  // Código
  screen().eValor->setText(QString::number(last));
  QTest::keyClick(screen().eValor, Qt::Key_Return);
  EXPECT_FALSE(list().loadingRows());
  EXPECT_EQ(list().RecordCount(), listed_);
  EXPECT_EQ(session_->codeAtCursor(), last);
  EXPECT_EQ(list().RecNo(), listed_);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  const int highest = set_->queryValue(dorval(), "select max(codigo) from produtos where codigo < 5000000 and "
                                                 "filo in ('B', 'K', 'M', 'O')")
                          .toInt();

  QTest::mouseClick(screen().Button1, Qt::LeftButton);  // a new list, loading again
  ASSERT_TRUE(list().loadingRows());
  emit grid().horizontalHeader()->sectionClicked(grid().findColumn("CODIGO"));
  EXPECT_FALSE(list().loadingRows());
  ASSERT_EQ(list().RecordCount(), listed_);
  EXPECT_EQ(list().FieldByName("CODIGO").integerAt(list().rowAt(listed_ - 1)), highest) << "the whole list sorted";
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(session_->boxes.empty());
  LastSortColumn.clear();  // the next click on the title sorts ascending, as other tests expect
}

TEST_F(MainScreenLoading, AReloadEndsTheRunningLoadAndStartsAnother) {
  runEventsUntil([&] { return list().RecordCount() > 2 * TFormPrincipal::kFirstRows; });
  ASSERT_TRUE(list().loadingRows());
  screen().CMoto->click();  // the family M away: another list
  EXPECT_EQ(list().RecordCount(), TFormPrincipal::kFirstRows) << "the new list's first rows, not the old one's rest";
  runEventsUntil([&] { return !list().loadingRows(); });
  const int withoutMoto = set_->queryValue(dorval(), "select count(*) from produtos where codigo < 5000000 and "
                                                     "filo in ('B', 'K', 'O')")
                              .toInt();
  EXPECT_EQ(list().RecordCount(), withoutMoto);
  const Field& filo = list().FieldByName("FILO");
  for (int record = 0; record < list().RecordCount(); ++record)
    ASSERT_NE(filo.stringAt(list().rowAt(record)), "M") << record;
  screen().CMoto->click();
  session_->waitForWholeList();
  EXPECT_EQ(list().RecordCount(), listed_);
}

// The same through the test server over a slow link, where the load lasts long enough to close
// the screen or break the link in the middle of it.
class MainScreenLoadingOverLink : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!TestDatabaseSet::serverConfigured()) return;
    set_ = new TestDatabaseSet({.demo = true, .products = kProducts, .server = true, .branchesOnly = true});
  }
  static void TearDownTestSuite() {
    delete set_;
    set_ = nullptr;
  }
  void SetUp() override {
    MERCALIS_SKIP_WITHOUT_TEST_SERVER();
    link_ = std::make_unique<ServerThroughLink>(*set_, relay::LinkOptions{.oneWayDelay = 2ms});
    session_ = std::make_unique<MainScreenSession>(link_->through(set_->branch(BranchId::Dorval)), "SYSDBA",
                                                   set_->password(), false);
    ASSERT_TRUE(session_->screen);
    ASSERT_TRUE(list().loadingRows());
  }
  void TearDown() override {
    session_.reset();
    link_.reset();
  }
  TKestIBQuery& list() { return session_->screen->Qry_Produtos; }

  static TestDatabaseSet* set_;
  std::unique_ptr<ServerThroughLink> link_;
  std::unique_ptr<MainScreenSession> session_;
};
TestDatabaseSet* MainScreenLoadingOverLink::set_ = nullptr;

TEST_F(MainScreenLoadingOverLink, ClosingTheScreenEndsTheLoadAtOnce) {
  runEventsUntil([&] { return list().RecordCount() > 2 * TFormPrincipal::kFirstRows; });
  ASSERT_TRUE(list().loadingRows());
  session_->close();
  QCoreApplication::processEvents();
  const uint64_t received = link_->link->bytesToClient();
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_EQ(link_->link->bytesToClient(), received) << "no row is fetched after the close";
}

TEST_F(MainScreenLoadingOverLink, ABrokenLinkKeepsTheRowsReadAndSaysHowMany) {
  session_->answerYes = false;  // no reload
  runEventsUntil([&] { return list().RecordCount() > 3 * TFormPrincipal::kFirstRows; });
  ASSERT_TRUE(list().loadingRows());
  link_->link->cutAll();
  runEventsUntil([&] { return !list().loadingRows() && !session_->boxes.empty(); });
  const int read = list().RecordCount();
  EXPECT_GT(read, 3 * TFormPrincipal::kFirstRows);
  EXPECT_LT(read, set_->queryValue(set_->branch(BranchId::Dorval), kListed).toInt());
  ASSERT_EQ(session_->boxes.size(), 1u) << "one box for the load, none more for the texts of the same link";
  const QString text = session_->boxes.front().text;
  EXPECT_TRUE(text.startsWith("A leitura da lista de produtos parou após " +
                              QLocale(QLocale::Portuguese, QLocale::Brazil).toString(read) + " produtos"))
      << text.toStdString();
  EXPECT_TRUE(text.endsWith("Recarregar a lista de produtos?")) << text.toStdString();
  EXPECT_EQ(session_->screen->lLista->text(),
            "Lista incompleta: " + QLocale(QLocale::Portuguese, QLocale::Brazil).toString(read) + " produtos lidos");
  // The rows read stay usable.
  const Field& codigo = list().FieldByName("CODIGO");
  for (int record = 0; record < read; ++record) ASSERT_GT(codigo.integerAt(list().rowAt(record)), 0) << record;
  for (int i = 0; i < 10; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_EQ(session_->boxes.size(), 1u);
}

}  // namespace
}  // namespace mercalis::test
