/*
 * Drives a DataGrid in a shown window with simulated mouse and key input, and checks what its
 * model, its geometry and its painted pixels say. The cursor is shared with the DataSet: a click
 * or arrow key moves the dataset, and a move of the dataset moves the grid's current row. Model
 * rows count from 0 and record numbers from 1. The window has to be exposed before positions or
 * pixels are read. The last tests cover a very large table and a dataset that dies before its
 * views.
 */
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <set>
#include <gtest/gtest.h>

#include "fixtures/QtPrinters.h"

#include "platform/grid/DataGrid.h"
#include "platform/widgets/DBEdit.h"
#include "platform/grid/GridTestData.h"

using namespace mercalis;

namespace {

// The screen around the grid: records the keys the grid passes on.
class Screen : public QWidget {
 public:
  // The layout belongs to the widget it is given, which deletes it.
  Screen() { new QVBoxLayout(this); }
  std::vector<int> keys;

 protected:
  // Qt hands a key to the parent widget when the child ignores it, so only keys the grid did not
  // use arrive here. The base class is not called, so they stop here.
  void keyPressEvent(QKeyEvent* event) override { keys.push_back(event->key()); }
};

class DataGridTest : public ::testing::Test {
 protected:
  // Column indexes used by the tests: 0 NOME, 1 OBS, 2 CODIGO, 3 PRECO. The dataset's own order
  // differs: 0 CODIGO, 1 NOME, 2 PRECO.
  void SetUp() override {
    ds = test::productTable(test::threeProducts());
    grid = new DataGrid(&screen);
    grid->setObjectName(QStringLiteral("Grade"));
    screen.layout()->addWidget(grid);
    // Declared in the screen's own order and titles, with a field the dataset lacks.
    grid->setColumns({GridColumn(QStringLiteral("NOME")), GridColumn(QStringLiteral("OBS"), QStringLiteral("OBS"), 20),
                      GridColumn(QStringLiteral("CODIGO"), QStringLiteral("Cód.")), GridColumn(QStringLiteral("PRECO"))});
    grid->setDataSet(ds.get());
    screen.resize(600, 300);
    screen.show();
    // A failed ASSERT in SetUp keeps the test body from running on a window without valid
    // geometry.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
  }
  void TearDown() override { grid->setDataSet(nullptr); }

  QString cell(int record, int column) const { return grid->model()->index(record, column).data().toString(); }
  QPoint cellCentre(int record, int column) const {
    return grid->visualRect(grid->model()->index(record, column)).center();
  }
  // Takes the column's index, not its place on screen: the header looks up where that section now
  // stands, so this stays right after a column is moved.
  QPoint titleCentre(int column) const {
    QHeaderView* header = grid->horizontalHeader();
    return QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
  }
  // Samples one pixel in from the cell's top left corner, where the background shows and not the
  // text. The grab paints the viewport, so it also runs OnGetCellParams for the cells drawn.
  QColor pixelInCell(int record, int column) {
    const QRect rect = grid->visualRect(grid->model()->index(record, column));
    return grid->viewport()->grab().toImage().pixelColor(rect.topLeft() + QPoint(1, 1));
  }

  std::unique_ptr<DataSet> ds;
  Screen screen;
  DataGrid* grid = nullptr;
};

TEST_F(DataGridTest, ShowsTheDeclaredColumnsOverTheDataSet) {
  EXPECT_EQ(grid->model()->rowCount(), 3);
  const std::vector<QString> titles = {QStringLiteral("Nome"), QStringLiteral("OBS"), QStringLiteral("Cód."),
                                       QStringLiteral("PRECO")};
  for (int column = 0; column < 4; ++column)
    EXPECT_EQ(grid->model()->headerData(column, Qt::Horizontal).toString(), titles[size_t(column)]);
  EXPECT_EQ(cell(1, 0), QStringLiteral("AMORTECEDOR"));
  EXPECT_EQ(cell(1, 1), QString());  // no OBS field in the dataset
  EXPECT_EQ(cell(1, 2), QStringLiteral("20"));
  EXPECT_EQ(cell(1, 3), QStringLiteral("1.999,90")) << "display format of the field";
  EXPECT_EQ(grid->columnWidth(1), 20);
  // Masks out the vertical flags, so that only left, right or centre is compared.
  const auto alignment = [&](int column) {
    return grid->model()->index(0, column).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask;
  };
  EXPECT_EQ(alignment(0), Qt::AlignLeft);
  EXPECT_EQ(alignment(2), Qt::AlignRight) << "numbers to the right";
  // An alignment set by hand wins over the one that comes from the field's type.
  grid->setColumnAlignment(2, Qt::AlignHCenter);
  EXPECT_EQ(alignment(2), Qt::AlignHCenter);
  EXPECT_EQ(grid->columnField(1), nullptr);
  EXPECT_FALSE(grid->verticalHeader()->isVisible());
}

TEST_F(DataGridTest, ATitleClickGivesTheColumnsField) {
  QSignalSpy clicks(grid, &DataGrid::titleClicked);
  // The header is a scroll area, so its viewport is the widget that takes the mouse.
  QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {}, titleCentre(2));
  ASSERT_EQ(clicks.count(), 1);
  EXPECT_EQ(clicks[0][0].toInt(), 2);
  EXPECT_EQ(clicks[0][1].toString(), QStringLiteral("CODIGO"));
}

TEST_F(DataGridTest, MovingAColumnChangesTheOrderTheUserSees) {
  QWidget* titles = grid->horizontalHeader()->viewport();
  // Drag the CODIGO title to the left edge.
  QTest::mousePress(titles, Qt::LeftButton, {}, titleCentre(2));
  // The header starts to move a title only after the mouse has gone a minimum distance. This first
  // step starts the drag, and the next one carries the title to the edge.
  QTest::mouseMove(titles, titleCentre(2) - QPoint(20, 0));
  QTest::mouseMove(titles, QPoint(3, titleCentre(0).y()));
  QTest::mouseRelease(titles, Qt::LeftButton, {}, QPoint(3, titleCentre(0).y()));
  // Read from left to right: position 0 now shows column 2, and column 0 has shifted to position
  // 1. columnAtPosition and positionOfColumn are the two directions of this list.
  EXPECT_EQ(grid->columnOrder(), (std::vector<int>{2, 0, 1, 3}));
  EXPECT_EQ(grid->columnAtPosition(0), 2);
  EXPECT_EQ(grid->positionOfColumn(0), 1);
  EXPECT_EQ(grid->column(2).fieldName, QStringLiteral("CODIGO")) << "a column keeps its index";
}

TEST_F(DataGridTest, EveryDrawnCellTakesItsColoursFromTheCallback) {
  std::vector<std::pair<int, int>> asked;  // (record number, column)
  // recNo is the record number from 1, while row is what stringAt expects. The field is tested
  // first because the OBS column has none. The highlight comes last, so the selected cell turns
  // green whatever was set before.
  grid->OnGetCellParams = [&](CellParams& p) {
    asked.emplace_back(p.recNo, p.column);
    if (p.field && p.field->FieldName() == QLatin1String("NOME") && p.field->stringAt(p.row) == QLatin1String("CORRENTE"))
      p.background = Qt::red;
    if (p.highlighted) p.background = Qt::green;
  };
  EXPECT_EQ(pixelInCell(2, 0), QColor(Qt::red));
  EXPECT_EQ(pixelInCell(2, 2), QColor(Qt::white));
  EXPECT_EQ(pixelInCell(0, 0), QColor(Qt::green)) << "the selected cell";
  // Record 3, column 3 is the last cell; the grabs above have painted it, so the callback must
  // have been asked about it.
  EXPECT_NE(std::find(asked.begin(), asked.end(), std::make_pair(3, 3)), asked.end());

  grid->OnGetCellParams = nullptr;
  EXPECT_EQ(pixelInCell(0, 0), QColor(Qt::blue)) << "default: selected cell white on blue";
  EXPECT_EQ(pixelInCell(1, 0), QColor(Qt::white));
}

TEST_F(DataGridTest, TheSelectionStaysVisibleWithoutTheFocus) {
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(1, 2));
  // A local child of the screen: it is destroyed at the end of the test, before the fixture's
  // screen, and takes itself off its parent.
  QLineEdit other(&screen);
  screen.layout()->addWidget(&other);
  other.show();
  other.setFocus();
  EXPECT_FALSE(grid->hasFocus());
  EXPECT_EQ(pixelInCell(1, 2), QColor(Qt::blue));
}

TEST_F(DataGridTest, TheCurrentRowFollowsTheCursorBothWays) {
  EXPECT_EQ(grid->currentIndex().row(), 0);
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(2, 2));
  EXPECT_EQ(ds->RecNo(), 3);
  EXPECT_EQ(grid->currentColumn(), 2);

  // The move comes from the dataset this time. It has no column of its own, so the grid must keep
  // the one the click chose.
  ds->setRecNo(2);
  EXPECT_EQ(grid->currentIndex().row(), 1);
  EXPECT_EQ(grid->currentColumn(), 2) << "the column stays";
  EXPECT_EQ(grid->currentPosition(), 2);
  EXPECT_EQ(grid->currentField(), ds->FindField(QStringLiteral("CODIGO")));
  // The current cell in the grid's own coordinates: below the titles.
  EXPECT_EQ(grid->currentCellRect().top(), grid->viewport()->geometry().top() + grid->rowViewportPosition(1));
  // With the wrong origin the rectangle would sit too high by the height of the titles.
  EXPECT_EQ(grid->childAt(grid->currentCellRect().center()), grid->viewport());

  QTest::keyClick(grid, Qt::Key_Up);
  EXPECT_EQ(ds->RecNo(), 1);

  // A reload resets the grid onto the new rows, at the dataset's cursor.
  ds->Close();
  EXPECT_EQ(grid->model()->rowCount(), 0);
  // The index is invalid with no rows, and its data reads as an empty text.
  EXPECT_EQ(cell(0, 0), QString());
  ds->beginLoad();
  for (int i = 0; i < 5; ++i) {
    // Each row appends one value to every field: CODIGO, NOME, then PRECO.
    ds->fieldAt(0).appendInteger(i);
    ds->fieldAt(1).appendText(QStringLiteral("ITEM %1").arg(i));
    ds->fieldAt(2).appendFloat(i);
  }
  ds->endLoad();
  EXPECT_EQ(grid->model()->rowCount(), 5);
  EXPECT_EQ(cell(4, 0), QStringLiteral("ITEM 4"));
  EXPECT_EQ(grid->currentIndex().row(), 0);
}

TEST_F(DataGridTest, ReadOnlyAndScreenKeysGoOnToTheScreen) {
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(1, 0));
  EXPECT_EQ(grid->findChild<QLineEdit*>(), nullptr) << "no in-place editor";
  grid->setFocus();
  // By default a Qt item view can use such keys itself: F2 opens an editor and a letter searches
  // the rows. Here all four must reach the screen, in order.
  for (Qt::Key key : {Qt::Key_F2, Qt::Key_Escape, Qt::Key_Return, Qt::Key_A}) QTest::keyClick(grid, key);
  EXPECT_EQ(screen.keys, (std::vector<int>{Qt::Key_F2, Qt::Key_Escape, Qt::Key_Return, Qt::Key_A}));
  EXPECT_EQ(cell(1, 0), QStringLiteral("AMORTECEDOR"));
}

TEST_F(DataGridTest, HiddenColumnsKeepTheirWidth) {
  grid->setColumnWidth(0, 140);
  grid->setColumnHidden(0, true);
  EXPECT_FALSE(grid->column(0).visible);
  // Qt gives a hidden column the width 0, so the grid has to remember 140 on its own to restore
  // it.
  EXPECT_EQ(grid->column(0).width, 140);
  grid->setColumnHidden(0, false);
  EXPECT_EQ(grid->columnWidth(0), 140);
}

TEST_F(DataGridTest, TitleStyleIsDrawnAsSet) {
  QFont bold = grid->horizontalHeader()->font();
  bold.setBold(true);
  grid->setColumnTitleStyle(0, QColor(10, 20, 30), Qt::white, bold);
  // Only the painted header proves the colour; the font is asked of the model below.
  const QImage titles = grid->horizontalHeader()->viewport()->grab().toImage();
  EXPECT_EQ(titles.pixelColor(grid->horizontalHeader()->sectionViewportPosition(0) + 1, 1), QColor(10, 20, 30));
  EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal, Qt::FontRole).value<QFont>().bold(), true);
}

}  // namespace

// Painting shows what was read: the callback notes the record number of each drawn cell. The set
// is sorted, so its first and last entries bound the range of rows drawn.
TEST(DataGridLarge, OnlyTheVisibleRowsAreRead) {
  std::vector<test::ProductRow> rows;
  for (int i = 0; i < 300000; ++i) rows.push_back({i + 1, QStringLiteral("PRODUTO %1").arg(i + 1), i * 0.5});
  auto ds = test::productTable(rows);
  DataGrid grid;
  grid.setColumns({GridColumn(QStringLiteral("CODIGO")), GridColumn(QStringLiteral("NOME"))});
  std::set<int> drawn;
  grid.OnGetCellParams = [&](CellParams& p) { drawn.insert(p.recNo); };
  grid.setDataSet(ds.get());
  grid.resize(400, 300);
  grid.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
  grid.viewport()->grab();
  ASSERT_FALSE(drawn.empty());
  EXPECT_LT(*drawn.rbegin(), 100);

  // Forgets the first screenful, so that the lowest number left proves that the jump did not draw
  // the rows in between.
  drawn.clear();
  ds->setRecNo(250000);
  grid.viewport()->grab();
  ASSERT_FALSE(drawn.empty());
  EXPECT_GT(*drawn.begin(), 249900);
  EXPECT_LE(*drawn.rbegin(), 250100);
  EXPECT_EQ(grid.model()->index(249999, 0).data().toString(), QStringLiteral("250000"));
  grid.setDataSet(nullptr);
}

// Forms destroy their datasets before Qt deletes the child widgets: the views must let go.
TEST(DataGridLifetime, ViewsOutliveTheirDataSet) {
  QWidget screen;
  auto* grid = new DataGrid(&screen);
  auto* edit = new DBEdit(&screen);
  grid->setColumns({GridColumn(QStringLiteral("NOME"))});
  {
    // The dataset dies at the end of this block while both views live on in the screen. A view
    // that kept its pointer would read freed memory in the checks after it.
    auto ds = test::productTable(test::threeProducts());
    grid->setDataSet(ds.get());
    // The dataset is set before the field name here, and the box must fill all the same.
    edit->setDataSet(ds.get());
    edit->setDataField(QStringLiteral("NOME"));
    EXPECT_EQ(edit->text(), "PNEU");
  }
  EXPECT_EQ(grid->dataSet(), nullptr);
  EXPECT_EQ(grid->model()->rowCount(), 0);
  EXPECT_EQ(edit->text(), "");
}
