// The grid's columns sized to what they hold, its cursor column kept over reloads, and long
// texts drawn only as far as they show.
#include <QTest>
#include <gtest/gtest.h>

#include "fixtures/QtPrinters.h"

#include "platform/grid/DataGrid.h"
#include "platform/grid/GridTestData.h"

using namespace mercalis;

namespace {

// CODIGO, NOME (text) and OBS (memo): every row's observation is `observation`.
std::unique_ptr<DataSet> withObservations(int rows, const QString& observation) {
  // Three fields are declared before loading starts, and the rows are then filled by position:
  // fieldAt(0), (1) and (2) follow the order of the addField calls. Each pass appends one value to
  // every field, so the columns stay equally long.
  auto ds = std::make_unique<DataSet>();
  ds->addField(QStringLiteral("CODIGO"), FieldType::Integer);
  ds->addField(QStringLiteral("NOME"), FieldType::String, 30);
  ds->addField(QStringLiteral("OBS"), FieldType::Memo);
  ds->beginLoad();
  for (int i = 0; i < rows; ++i) {
    ds->fieldAt(0).appendInteger(i + 1);
    // Names count from 1 while rows count from 0, so row 5 reads "PRODUTO 6".
    ds->fieldAt(1).appendText(QStringLiteral("PRODUTO %1").arg(i + 1));
    ds->fieldAt(2).appendText(observation);
  }
  ds->endLoad();
  return ds;
}

TEST(GridFit, ColumnsTakeTheRoomOfTheirWidestValueOrTitleUpToTheCap) {
  std::vector<test::ProductRow> rows;
  for (int i = 0; i < 5000; ++i) rows.push_back({i + 1, QStringLiteral("PNEU"), 10});
  // The widest code, name and price all sit in one row far down the list. A fit that measured only
  // the first or the visible rows would miss it, and the checks on columns 1 and 2 would fail.
  rows[3777] = {9999999, QStringLiteral("AMORTECEDOR DIANTEIRO CG 150"), 1234567.5};  // one row, not sampled
  auto ds = test::productTable(rows);
  DataGrid grid;
  // NOME appears twice on purpose: once without a width, so it is fitted, and once with 50, which
  // the fit must leave alone although the same long name is in it.
  grid.setColumns({GridColumn(QStringLiteral("CODIGO"), QStringLiteral("Um título bem mais largo que o código")),
                   GridColumn(QStringLiteral("NOME")), GridColumn(QStringLiteral("PRECO")),
                   GridColumn(QStringLiteral("NOME"), QStringLiteral("Nome fixo"), 50)});
  grid.setDataSet(ds.get());
  grid.fitColumnsToContents();
  EXPECT_EQ(grid.columnWidth(0), grid.titleTextWidth(0)) << "the title is wider than every code";
  EXPECT_EQ(grid.columnWidth(1), grid.cellTextWidth(QStringLiteral("AMORTECEDOR DIANTEIRO CG 150")));
  // The width follows the formatted text, not the raw number: 1234567.5 under the field's display
  // format "#,##0.00" shows as 1.234.567,50.
  EXPECT_EQ(grid.columnWidth(2), grid.cellTextWidth(QStringLiteral("1.234.567,50"))) << "the highest number";
  EXPECT_EQ(grid.columnWidth(3), 50) << "a declared width stays";

  auto wide = withObservations(3, QString(400, QLatin1Char('W')));
  grid.setColumns({GridColumn(QStringLiteral("OBS"))});
  grid.setDataSet(wide.get());
  grid.fitColumnsToContents();
  EXPECT_EQ(grid.columnWidth(0), DataGrid::kFittedWidthCap);
  // `wide` is declared after `grid` and so is destroyed before it. Detaching here keeps the grid
  // from being left with a dataset that is gone.
  grid.setDataSet(nullptr);
}

TEST(GridFit, TheCursorKeepsItsColumnOverAReloadAndStartsInTheStartColumn) {
  auto ds = test::productTable(test::threeProducts());
  DataGrid grid;
  grid.setColumns({GridColumn(QStringLiteral("CODIGO")), GridColumn(QStringLiteral("NOME")),
                   GridColumn(QStringLiteral("PRECO"))});
  // Set before the dataset is attached, because the start column decides where the cursor lands
  // when the first list arrives.
  grid.setStartColumn(1);
  grid.setDataSet(ds.get());
  grid.resize(400, 200);
  grid.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
  EXPECT_EQ(grid.currentColumn(), 1) << "a first list starts in the start column";
  // Column 2 differs from the start column 1, so the last check can tell a column that was kept
  // from one that fell back to the start.
  grid.setCurrentIndex(grid.model()->index(0, 2));
  ds->setIndexFieldNames(QStringLiteral("NOME"));  // a sort resets the view
  ds->Last();
  EXPECT_EQ(grid.currentIndex().row(), 2);
  EXPECT_EQ(grid.currentColumn(), 2) << "the column the user was in";
  grid.setDataSet(nullptr);
}

TEST(GridLongText, ACellReadsAndDrawsOnlyWhatItCanShow) {
  // 1 << 20 gives 1,048,576 characters in each of the 40 rows.
  const QString megabyte = QString(1 << 20, QLatin1Char('a'));
  auto ds = withObservations(40, megabyte);
  DataGrid grid;
  grid.setColumns({GridColumn(QStringLiteral("OBS"), {}, 20), GridColumn(QStringLiteral("NOME"))});
  grid.setDataSet(ds.get());
  grid.resize(300, 400);
  grid.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
  const QModelIndex obs = grid.model()->index(5, 0);
  // The limit counts characters of the text, and the ellipsis comes on top: 21 letters plus one
  // mark. "PRODUTO 6" has 9 characters, under the limit, and gets no mark.
  EXPECT_EQ(grid.dataModel().cellText(obs, 21), QString(21, QLatin1Char('a')) + QChar(0x2026));
  EXPECT_EQ(grid.dataModel().cellText(grid.model()->index(5, 1), 21), QStringLiteral("PRODUTO 6")) << "short: whole";
  EXPECT_EQ(obs.data().toString().size(), megabyte.size()) << "the whole text stays in the dataset";
  // Drawn elided, as before.
  const QImage picture = grid.viewport()->grab().toImage();
  // visualRect answers in viewport coordinates, and the picture was grabbed from the viewport, so
  // the cell's corners serve directly as pixel positions.
  const QRect cell = grid.visualRect(obs);
  int inked = 0;
  for (int y = cell.top(); y < cell.bottom(); ++y)  // the grid lines excluded
    for (int x = cell.left(); x < cell.right(); ++x)
      if (picture.pixelColor(x, y) != QColor(Qt::white)) ++inked;
  EXPECT_GT(inked, 0);
  grid.setDataSet(nullptr);
}

}  // namespace
