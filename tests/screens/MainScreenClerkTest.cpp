// The main screen as a clerk works it: which product is current, what the columns and the
// detail boxes let him read, the hourglass, a branch that cannot be opened, a connection lost
// under the list, and a search that finds nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

#include "data/QueryRuns.h"
#include "fixtures/QtPrinters.h"
#include "fixtures/SheetValues.h"
#include "fixtures/TestDatabaseSet.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridCellDelegate.h"
#include "platform/widgets/DBEdit.h"
#include "plugin/Branch.h"
#include "screens/MainScreenSession.h"
#include "util/GridSort.h"

namespace mercalis::test {
namespace {

// The widest name of the demo catalogue, 30 characters.
const QString kLongName = QStringLiteral("EMBREAGEM COMPLETA CRYPTON 115");

// The database set is built once and shared by the tests of this suite, while each test gets a new
// screen session. What a test changes in a database or its files outlives it, so such changes have
// to be undone before the test ends. The helpers drive the screen with mouse and key events and
// read back the list, the grid or the painted pixels.
class MainScreenClerk : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    set_ = new TestDatabaseSet({.demo = true, .products = 400});
    // Added to the catalogue for the width tests and for the red-row check. The code is its own
    // reference, and no other test data depends on it.
    execute(dorval(), "insert into produtos (codigo, codigo_referencia, nome, filo, estoque_atual) values "
                      "(1999980, 1999980, '" + kLongName + "', 'M', 3)");
  }
  // By now TearDown has ended the last session, so no screen is connected to the databases being
  // removed.
  static void TearDownTestSuite() { delete set_; }
  static QString dorval() { return set_->branch(BranchId::Dorval); }
  static void execute(const QString& db, const QString& sql) { executeOn(*set_, db, sql); }
  // Ends every other connection to the database, as a server restart or a dropped link would.
  static void dropOtherConnections(const QString& db) {
    // In Firebird, deleting a row of mon$attachments ends that connection. The conditions spare
    // the connection running this statement and the server's own system attachments.
    execute(db, "delete from mon$attachments where mon$attachment_id <> current_connection and mon$system_flag = 0");
  }

  void SetUp() override {
    session_ = std::make_unique<MainScreenSession>(dorval(), "SYSDBA");
    ASSERT_NE(session_->screen, nullptr);
  }
  void TearDown() override { session_.reset(); }

  MainScreenSession& s() { return *session_; }
  TFormPrincipal& screen() { return *session_->screen; }
  DataGrid& grid() { return *screen().Grade; }
  int column(const char* field) { return grid().findColumn(QLatin1String(field)); }
  // Resizes the host and then handles the pending events, so that column and box widths are
  // measured after the layout has settled.
  void showAt(int width, int height) {
    s().host.resize(width, height);
    QCoreApplication::processEvents();
  }
  // Aims at the middle of the title, because near its borders a press would take hold of the
  // resize handle instead. Positions are those of the header's viewport, so the column has to be
  // scrolled into view.
  void clickTitle(const char* field) {
    QHeaderView* header = grid().horizontalHeader();
    const int c = column(field);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(c) + header->sectionSize(c) / 2, header->height() / 2));
  }
  // Types the text key by key, so the box's own change handling runs as it does for a clerk, and
  // Return starts the search. In the tests index 0 searches by code and index 2 by name.
  void search(int fieldIndex, const QString& text) {
    screen().cCampos->setCurrentIndex(fieldIndex);
    screen().eValor->clear();
    QTest::keyClicks(screen().eValor, text);
    QTest::keyClick(screen().eValor, Qt::Key_Return);
  }
  // The assertion leaves this helper only; the test that called it goes on with the failure
  // recorded.
  void moveTo(int code) { ASSERT_TRUE(screen().Qry_Produtos.Locate("CODIGO", code)) << code; }
  // A product above code 50,000, whose stock box asks the database, other than the current one.
  int familyProduct() {
    for (int code : s().listedCodes())
      if (code > 50000 && code != s().codeAtCursor()) return code;
    // No product qualifies. Callers pass the result to moveTo, which fails on a code that is not
    // listed, or check it first.
    return 0;
  }

  // Reads a colour from what is really painted. The point one pixel inside the cell's corner lies
  // in the margin before the text, so it shows the background and not a letter.
  QColor pixelAt(int record, int gridColumn) {
    const QRect rect = grid().visualRect(grid().model()->index(record, gridColumn));
    return grid().viewport()->grab().toImage().pixelColor(rect.topLeft() + QPoint(1, 1));
  }
  // What a cell of the record would be painted with, were it not on the current row.
  QColor ownBackground(int record, int gridColumn) {
    return grid().cellParams(grid().model()->index(record, gridColumn), grid().font(), false).background;
  }
  // The current cell is on NOME, and the rest of its row is shaded while the others are not.
  void expectCurrentRowMarked() {
    // RecNo counts from 1 and grid rows from 0. The check below stops before a negative row is
    // used.
    const int record = screen().Qry_Produtos.RecNo() - 1;
    ASSERT_GE(record, 0);
    EXPECT_EQ(grid().currentIndex().row(), record);
    EXPECT_EQ(grid().currentColumn(), column("NOME"));
    // Lets outstanding scrolling and painting finish before pixels are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(pixelAt(record, column("NOME")), QColor(Qt::blue)) << "the current cell";
    for (const char* field : {"CODIGO", "TIPO", "DORVAL1"}) {
      EXPECT_EQ(pixelAt(record, column(field)), DataGrid::currentRowShade(ownBackground(record, column(field))))
          << field;
    }
    // The neighbour is the row above, or the second row when the first is current: record 7 is
    // compared with 6, record 0 with 1.
    const int other = record == 0 ? 1 : record - 1;
    EXPECT_EQ(pixelAt(other, column("TIPO")), ownBackground(other, column("TIPO"))) << "another row keeps its colour";
  }

  static TestDatabaseSet* set_;
  std::unique_ptr<MainScreenSession> session_;
};
TestDatabaseSet* MainScreenClerk::set_ = nullptr;

TEST_F(MainScreenClerk, TheCurrentProductsRowIsMarkedAfterASearchAndAfterASort) {
  // If the shade left a colour as it was, the pixel checks below would pass on a row that is not
  // marked at all.
  EXPECT_NE(DataGrid::currentRowShade(Qt::white), QColor(Qt::white));
  EXPECT_NE(DataGrid::currentRowShade(Qt::red), QColor(Qt::red));
  expectCurrentRowMarked();  // the first product, at start
  // Far enough down the list that the search has to move the cursor away from the first product.
  const int code = s().listedCodes()[100];
  search(0, QString::number(code));
  EXPECT_EQ(s().codeAtCursor(), code);
  expectCurrentRowMarked();
  // Sorting gives the product another row; the mark has to follow the product and not stay at the
  // old position.
  clickTitle("NOME");
  EXPECT_EQ(s().codeAtCursor(), code);
  expectCurrentRowMarked();
  // A red row stays red under the shade, its text readable.
  moveTo(1999980);
  // The value 200 in novidades is what turns this row red. The grid shows rows already loaded, so
  // the list must be reloaded before the colour changes.
  execute(dorval(), "update produtos set novidades = 200 where codigo = 1999980");
  QTest::mouseClick(screen().Button1, Qt::LeftButton);
  // The reload need not leave the same product current, so it is located again.
  moveTo(1999980);
  const QColor shaded = DataGrid::currentRowShade(Qt::red);
  // Red must be more than twice green: with red at 255, a green of 127 passes and 128 does not.
  EXPECT_GT(shaded.red(), 2 * shaded.green());
  EXPECT_EQ(pixelAt(screen().Qry_Produtos.RecNo() - 1, column("TIPO")), shaded);
  // The database is shared with the other tests, so the row gets its ordinary colour back.
  execute(dorval(), "update produtos set novidades = null where codigo = 1999980");
  EXPECT_TRUE(s().boxes.empty());
}

// Walks the columns from left to right and measures the title and the text of each record against
// the room in the column, up to the first column that does not fit whole in the viewport.
TEST_F(MainScreenClerk, At1366PixelsNoColumnOnScreenCutsItsTitleOrItsText) {
  showAt(1366, 768);
  const QFontMetrics cells = grid().fontMetrics();
  const int viewportWidth = grid().viewport()->width();
  DataSet& list = screen().Qry_Produtos;
  ASSERT_GT(list.RecordCount(), 100);
  QHeaderView* header = grid().horizontalHeader();
  int wholeColumns = 0;
  for (int c : grid().columnOrder()) {
    if (grid().isColumnHidden(c) || c == column("OBS")) continue;  // OBS is only a mark
    // Columns come in display order, so once one crosses the right edge, those after it lie
    // further right still.
    if (header->sectionViewportPosition(c) + header->sectionSize(c) > viewportWidth) break;
    ++wholeColumns;
    const std::string name = grid().column(c).fieldName.toStdString();
    // The text has a margin on both sides. Were the margin 3, a column 80 pixels wide would leave
    // 80 - 1 - 6 = 73 for text.
    const int room = grid().columnWidth(c) - 1 - 2 * GridCellDelegate::kTextMargin;  // less its grid line
    // The title has a font of its own, so it is not measured with the metrics of the cells.
    const QFont titleFont = grid().model()->headerData(c, Qt::Horizontal, Qt::FontRole).value<QFont>();
    EXPECT_LE(QFontMetrics(titleFont).horizontalAdvance(grid().columnTitle(c)), room) << name << ": its title";
    int widest = 0;
    // Goes through all loaded records, not just the rows on screen, because a longer text may be
    // waiting further down.
    for (int record = 0; record < list.RecordCount(); ++record)
      widest = std::max(widest, cells.horizontalAdvance(grid().model()->index(record, c).data().toString()));
    EXPECT_LE(widest, room) << name;
  }
  // The column index counts from 0, so a count above it means that at least index + 1 columns were
  // seen whole.
  EXPECT_GT(wholeColumns, column("DORVAL4")) << "the four prices are on screen";
  EXPECT_LE(grid().columnWidth(column("NOME")), DataGrid::kFittedWidthCap);
  EXPECT_LT(grid().columnWidth(column("COR")), 60) << "a column as wide as what it holds, no more";
}

TEST_F(MainScreenClerk, At1024PixelsTheDetailBoxesShowAWhole30CharacterName) {
  showAt(1024, 768);
  moveTo(1999980);
  ASSERT_EQ(screen().DBEdit3->text(), kLongName);
  for (DBEdit* edit : {screen().DBEdit3, screen().DBEdit6}) {
    // The frame comes off on both sides, and 4 pixels more. A box 300 wide with a frame of 2 would
    // leave 300 - 4 - 4 = 292 for the name.
    const int frame = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit);
    EXPECT_LE(edit->fontMetrics().horizontalAdvance(kLongName), edit->width() - 2 * frame - 4)
        << edit->objectName().toStdString();
  }
}

TEST_F(MainScreenClerk, AWidthSetByHandStaysThroughReloadsAndSorts) {
  QHeaderView* header = grid().horizontalHeader();
  const int c = column("CLASSE");
  // One pixel inside the right end of the section, where the header takes a press as the start of
  // a resize.
  const int edge = header->sectionViewportPosition(c) + header->sectionSize(c) - 1;
  const int y = header->height() / 2;
  QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(edge, y));
  // The move is built by hand so that it carries the left button as held down; without it the
  // header would see a plain hover and not a drag. NoButton is right for the first argument, since
  // a move changes no button.
  QMouseEvent drag(QEvent::MouseMove, QPointF(edge + 60, y), header->viewport()->mapToGlobal(QPointF(edge + 60, y)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(header->viewport(), &drag);
  QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(edge + 60, y));
  const int byHand = grid().columnWidth(c);
  ASSERT_GT(byHand, 200) << "the drag widened the column";
  // Taken after the drag, so the last check compares like with like: the reload and the sort may
  // not alter it either.
  const int nome = grid().columnWidth(column("NOME"));
  QTest::mouseClick(screen().Button1, Qt::LeftButton);  // "ok": the list again
  clickTitle("CODIGO");
  EXPECT_EQ(grid().columnWidth(c), byHand);
  EXPECT_EQ(grid().columnWidth(column("NOME")), nome) << "the others keep fitting their contents";
}

TEST_F(MainScreenClerk, TheHourglassShowsWhileTheListLoadsAndIsGoneAfterwards) {
  // Notes at each change of the data set whether the hourglass is up at that moment. Looking after
  // the click would be too late, as the cursor has been restored by then.
  struct CursorWatch : DataSetObserver {
    std::vector<bool> busy;
    void dataSetChanged() override { busy.push_back(QApplication::overrideCursor() != nullptr); }
  } watch;
  screen().Qry_Produtos.addObserver(&watch);
  QTest::mouseClick(screen().Button1, Qt::LeftButton);
  screen().CMoto->click();
  search(2, "PNEU");  // a search runs no reload; the cursor is just as well restored
  // The data set has been given the address of a local object, so the observer is taken off before
  // that object goes out of scope.
  screen().Qry_Produtos.removeObserver(&watch);
  // Two reloads must have been noticed; with an empty record the loop below would check nothing
  // and still pass.
  ASSERT_GE(watch.busy.size(), 2u);
  for (bool busy : watch.busy) EXPECT_TRUE(busy);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(s().boxes.empty());
}

TEST_F(MainScreenClerk, AFailedBranchSwitchStaysOnTheListedBranchWithOneBoxAndNoMore) {
  const QString lumares = set_->branch(BranchId::Lumares);
  // Takes the branch's database away for the length of the switch, so that opening it fails.
  ASSERT_TRUE(QFile::rename(lumares, lumares + ".away"));
  const QList<int> listed = s().listedCodes();
  QTest::keyClick(screen().CCDS, Qt::Key_Down);  // DORVAL -> LUMARES, whose database is gone
  // The file goes back before the first check. A failed ASSERT leaves the test at once, and the
  // other tests share this database.
  QFile::rename(lumares + ".away", lumares);

  ASSERT_EQ(s().boxes.size(), 1u);
  EXPECT_EQ(s().boxes[0].kind, Dialogs::Kind::Error);
  EXPECT_TRUE(s().boxes[0].text.contains(lumares)) << s().boxes[0].text.toStdString();
  // busyCursorAtBox runs parallel to boxes: entry 0 tells whether the hourglass was up when box 0
  // appeared.
  EXPECT_FALSE(s().busyCursorAtBox[0]) << "the box comes with the ordinary cursor";
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(screen().CCDS->currentIndex(), 0) << "CCDS names the branch whose rows are listed";
  EXPECT_EQ(screen().AIBZEL.DatabaseName(), BranchPath(BranchId::Dorval));
  EXPECT_TRUE(screen().AIBZEL.Connected());
  EXPECT_EQ(s().listedCodes(), listed);

  // Moving about works again, the stock box included.
  moveTo(familyProduct());
  screen().Grade->setFocus();
  for (int i = 0; i < 4; ++i) QTest::keyClick(screen().Grade, Qt::Key_Down);
  clickTitle("CODIGO");
  moveTo(50001);
  // The stock box shows the sum over all products with the reference 50001, so the expected value
  // is added up in the same way.
  EXPECT_EQ(screen().eEstoque->text(),
            set_->queryValue(dorval(), "select sum(estoque_atual) from produtos where codigo_referencia = 50001")
                .toString());
  EXPECT_EQ(s().boxes.size(), 1u);
}

TEST_F(MainScreenClerk, ALostConnectionIsShownOnceWithTheOfferToReload) {
  // Chosen while the connection still works. Its stock is not in the loaded list but has to be
  // asked for, which is how moving to it brings the loss to light.
  const int family = familyProduct();
  ASSERT_GT(family, 0);
  const QString total =
      set_->queryValue(dorval(), "select sum(estoque_atual) from produtos where codigo_referencia = 50001").toString();

  dropOtherConnections(dorval());
  // The clerk declines the offer first, which leaves the connection broken for the moves that
  // follow.
  s().answerYes = false;
  moveTo(family);
  ASSERT_EQ(s().boxes.size(), 1u);
  EXPECT_EQ(s().boxes[0].kind, Dialogs::Kind::Confirmation);
  EXPECT_TRUE(s().boxes[0].text.endsWith("Recarregar a lista de produtos?")) << s().boxes[0].text.toStdString();
  EXPECT_FALSE(s().boxes[0].text.startsWith("Recarregar")) << "the failure's own message comes first";
  EXPECT_EQ(screen().eEstoque->text(), QString());
  screen().Grade->setFocus();
  // Further moves and a sort over the broken connection must stay quiet; the box count below is
  // still 1.
  for (int i = 0; i < 4; ++i) QTest::keyClick(screen().Grade, Qt::Key_Down);
  clickTitle("NOME");
  EXPECT_EQ(s().boxes.size(), 1u) << "no box on every move";

  // The reload opens the connection again, so the stock total can be read afterwards.
  QTest::mouseClick(screen().Button1, Qt::LeftButton);  // the clerk reloads himself
  moveTo(50001);
  EXPECT_EQ(screen().eEstoque->text(), total);

  // Lost again: this time the clerk takes the offer.
  dropOtherConnections(dorval());
  s().answerYes = true;
  // Another product above 50,000, so that moving to it asks the lost connection for its stock.
  moveTo(4999999);
  ASSERT_EQ(s().boxes.size(), 2u);
  QCoreApplication::processEvents();  // the reload runs once the box is gone
  EXPECT_TRUE(screen().AIBZEL.Connected());
  moveTo(50001);
  EXPECT_EQ(screen().eEstoque->text(), total);
  EXPECT_EQ(s().boxes.size(), 2u);
}

TEST_F(MainScreenClerk, AReloadKeepsTheListsConnectionAndMakesANewOneWhenItWasLostUnnoticed) {
  const auto listConnection = [&] {
    openRead(screen().Tra_Geral, screen().Qry_Geral, QStringLiteral("select current_connection from rdb$database"));
    return screen().Qry_Geral.fieldAt(0).AsLargeInt();
  };
  const qint64 first = listConnection();
  const int rows = screen().Qry_Produtos.RecordCount();
  QTest::mouseClick(screen().Button1, Qt::LeftButton);
  s().waitForWholeList();
  EXPECT_EQ(listConnection(), first) << "a reload of the same branch attaches no more";

  dropOtherConnections(dorval());  // nothing has used the connection since: nobody knows yet
  QTest::mouseClick(screen().Button1, Qt::LeftButton);
  s().waitForWholeList();
  EXPECT_EQ(screen().Qry_Produtos.RecordCount(), rows);
  EXPECT_NE(listConnection(), first);
  EXPECT_TRUE(s().boxes.empty());
}

TEST_F(MainScreenClerk, ASearchThatFindsNothingMarksTheSearchBoxUntilItsTextChanges) {
  // The ordinary and the marked colour are both taken from the screen itself, so the test holds
  // for any palette in which the two differ.
  const QColor plain = screen().eValor->palette().color(QPalette::Base);
  search(2, "pneu");  // the catalogue is in capitals and letter case counts
  const QColor missed = screen().eValor->palette().color(QPalette::Base);
  EXPECT_NE(missed, plain);
  EXPECT_EQ(screen().eValor->toolTip(), "nenhum produto encontrado");
  // Changing the text by a single key is enough to clear both the colour and the hint.
  QTest::keyClick(screen().eValor, Qt::Key_Backspace);
  EXPECT_EQ(screen().eValor->palette().color(QPalette::Base), plain) << "a changed text is a new search";
  EXPECT_EQ(screen().eValor->toolTip(), QString());

  search(2, "pneu");
  // Escape clears the mark as well.
  QTest::keyClick(screen().eValor, Qt::Key_Escape);
  EXPECT_EQ(screen().eValor->palette().color(QPalette::Base), plain);

  search(2, "PNEU");
  EXPECT_TRUE(screen().Qry_Produtos.FieldByName("NOME").AsString().startsWith("PNEU"));
  EXPECT_EQ(screen().eValor->palette().color(QPalette::Base), plain) << "a hit is no miss";
  const int hit = s().codeAtCursor();
  // Text that is no number, searched for in the code field, counts as an ordinary miss: the box is
  // marked and no error appears.
  search(0, "123abc");
  EXPECT_EQ(screen().eValor->palette().color(QPalette::Base), missed);
  EXPECT_EQ(s().codeAtCursor(), hit) << "a miss leaves the product found before current";
  EXPECT_TRUE(s().boxes.empty()) << "no modal box";
}

TEST_F(MainScreenClerk, ASearchOrATitleClickOnAClosedListGoesTheWayOfAnyOther) {
  // The list stays open while one family is still ticked; the last click closes it.
  for (QCheckBox* box : {screen().CBike, screen().CMoto, screen().COutros}) box->click();  // no family: no list
  ASSERT_FALSE(screen().Qry_Produtos.Active());
  ASSERT_TRUE(s().boxes.empty());
  search(2, "PNEU");
  ASSERT_EQ(s().boxes.size(), 1u) << "the search's failure reaches the error box";
  EXPECT_EQ(s().boxes[0].kind, Dialogs::Kind::Error);
  EXPECT_EQ(s().boxes[0].text, "Cannot perform this operation on a closed dataset");

  // This state lives outside the screen and may hold a value from an earlier sort. Emptied first,
  // it can read NOME below only because of this click.
  LastSortColumn.clear();
  clickTitle("NOME");
  ASSERT_EQ(s().boxes.size(), 2u);
  EXPECT_EQ(s().boxes[1].kind, Dialogs::Kind::Information);
  EXPECT_TRUE(s().boxes[1].text.startsWith(QStringLiteral("Não é possível ordenar por essa coluna: ")))
      << s().boxes[1].text.toStdString();
  EXPECT_EQ(LastSortColumn, "NOME") << "the title-click rule ran";
  // One entry for each of the two boxes, both with the ordinary cursor.
  EXPECT_EQ(s().busyCursorAtBox, std::vector<bool>({false, false})) << "no box under an hourglass";
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Ctrl+E on the list into a spreadsheet, under the clerk's locale (the one the tests run in):
// every price keeps its cents, written with the point the file format wants.
TEST_F(MainScreenClerk, TheListExportedToASpreadsheetKeepsItsCents) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("lista.xlsx"));
  const double first = screen().Qry_Produtos.FieldByName("DORVAL1").AsFloat();
  ASSERT_NE(first, std::floor(first)) << "a price with cents";
  std::vector<Dialogs::Request> asked;
  ScopedResponder responder([&](const Dialogs::Request& r) {
    asked.push_back(r);
    Dialogs::Answer answer;
    if (r.kind == Dialogs::Kind::SaveFile) answer.value = path + QStringLiteral(";;Planilha (*.xlsx)");
    return answer;
  });
  grid().setFocus();
  QTest::keyClick(&grid(), Qt::Key_E, Qt::ControlModifier);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_TRUE(asked[1].text.endsWith(path)) << asked[1].text.toStdString();
  const std::map<QString, std::string> cells = sheetValues(path);
  bool found = false;
  for (const auto& [cell, value] : cells) {
    EXPECT_EQ(value.find(','), std::string::npos) << cell.toStdString() << " = " << value;
    found = found || value == QString::number(first, 'g', 15).toStdString();
  }
  EXPECT_TRUE(found) << "the first product's price " << first;
}

}  // namespace
}  // namespace mercalis::test
