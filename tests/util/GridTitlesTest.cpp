/*
 * Applies the shared title style to a shown grid and checks it twice: in the settings of each
 * column, and in the pixels of the header as painted. The grid has to be exposed before the header
 * is grabbed.
 */
#include <QHeaderView>
#include <QTest>
#include <gtest/gtest.h>

#include "fixtures/QtPrinters.h"

#include "platform/grid/DataGrid.h"
#include "platform/grid/GridTestData.h"
#include "util/GridTitles.h"

using namespace mercalis;

TEST(StyleGridTitles, EveryTitleIsWhiteBoldOnTheSharedBlue) {
  auto ds = test::productTable(test::threeProducts());
  DataGrid grid;
  grid.setColumns({GridColumn(QStringLiteral("CODIGO")), GridColumn(QStringLiteral("NOME")),
                   GridColumn(QStringLiteral("PRECO"))});
  grid.setDataSet(ds.get());
  grid.resize(400, 200);
  grid.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));

  StyleGridTitles(grid);
  const QColor blue(86, 125, 176);
  // Red sits in the lowest byte: 86 + 125 * 256 + 176 * 65536 = 11566422.
  EXPECT_EQ(qRed(blue.rgb()) | qGreen(blue.rgb()) << 8 | qBlue(blue.rgb()) << 16, 11566422) << "the Windows colour value";

  QHeaderView* header = grid.horizontalHeader();
  const QImage titles = header->viewport()->grab().toImage();
  for (int column = 0; column < grid.columnCount(); ++column) {
    const GridColumn c = grid.column(column);
    EXPECT_EQ(c.titleColor, blue);
    EXPECT_EQ(c.titleFontColor, QColor(Qt::white));
    ASSERT_TRUE(c.titleFont.has_value());
    EXPECT_TRUE(c.titleFont->bold());
    EXPECT_FALSE(c.titleFont->italic() || c.titleFont->underline() || c.titleFont->strikeOut());
    // One pixel in from the section's top left corner shows the background rather than the text.
    EXPECT_EQ(titles.pixelColor(header->sectionViewportPosition(column) + 1, 1), blue) << "column " << column;
  }
  // The title text is drawn in white.
  bool white = false;
  // Smoothed letter edges are blends, so a single pure white pixel in the first title is enough.
  for (int x = 0; x < header->sectionSize(0) && !white; ++x)
    for (int y = 0; y < titles.height() && !white; ++y) white = titles.pixelColor(x, y) == QColor(Qt::white);
  EXPECT_TRUE(white);
  grid.setDataSet(nullptr);
}
