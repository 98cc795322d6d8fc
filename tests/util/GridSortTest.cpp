/*
 * Checks sorting by a click on a grid title, from the mouse event to the order of the rows and the
 * arrow drawn in the header. A click reaches SortByTitleClick, which compares the field with the
 * global LastSortColumn to choose the direction, and sorting itself is done through an index on
 * the dataset. Because that global is shared by all grids, the fixture clears it around each test.
 * The later tests call SortByColumn directly to look at the index it builds and at its refusal of
 * a memo column.
 */
#include <QHeaderView>
#include <QTest>
#include <gtest/gtest.h>

#include "fixtures/QtPrinters.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridTestData.h"
#include "platform/grid/GridHeader.h"
#include "util/GridSort.h"
#include "util/GridTitles.h"

using namespace mercalis;

namespace {

// A grid over a dataset whose titles sort it by the shared title-click rule.
struct SortableGrid {
  explicit SortableGrid(std::unique_ptr<DataSet> data) : ds(std::move(data)) {
    grid.setColumns({GridColumn(QStringLiteral("CODIGO")), GridColumn(QStringLiteral("NOME"))});
    grid.setDataSet(ds.get());
    QObject::connect(&grid, &DataGrid::titleClicked,
                     [this](int, const QString& field) { SortByTitleClick(*ds, field); });
    grid.resize(400, 200);
    grid.show();
  }
  // Detaches the dataset before the members go; the grid, declared last, is destroyed first.
  ~SortableGrid() { grid.setDataSet(nullptr); }

  // Sends a real mouse click, so the header's own handling and the signal connection are tested
  // along with the sort. Five pixels inside the section's left edge keeps the click on this title.
  void clickTitle(const QString& field) {
    QHeaderView* header = grid.horizontalHeader();
    const int column = grid.findColumn(field);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
  }
  // The right end of the field's title, where the sort arrow goes.
  QImage titleEnd(const QString& field) const {
    // The cast relies on DataGrid installing a GridHeader as its horizontal header.
    auto* header = static_cast<GridHeader*>(grid.horizontalHeader());
    const int column = grid.findColumn(field);
    const int width = header->sortMarkWidth();
    // Cuts out a strip as wide as the sort mark. A section at 100 that is 80 wide with a 16-pixel
    // mark gives the strip from 164 to 179.
    return header->viewport()->grab().toImage().copy(
        header->sectionViewportPosition(column) + header->sectionSize(column) - width, 0, width, header->height());
  }
  // Reads through the grid's model rather than the dataset, so the values come in the order the
  // grid shows them.
  QStringList column(const QString& field) const {
    QStringList values;
    for (int record = 0; record < grid.model()->rowCount(); ++record)
      values << grid.model()->index(record, grid.findColumn(field)).data().toString();
    return values;
  }

  std::unique_ptr<DataSet> ds;
  DataGrid grid;
};

const QStringList kNamesAscending = {"AMORTECEDOR", "CORRENTE", "PNEU"};
const QStringList kNamesDescending = {"PNEU", "CORRENTE", "AMORTECEDOR"};

class GridSortTest : public ::testing::Test {
 protected:
  // LastSortColumn outlives a test; a name left over from another one would turn a first click
  // into a descending sort.
  void SetUp() override { LastSortColumn.clear(); }
  void TearDown() override { LastSortColumn.clear(); }
};

TEST_F(GridSortTest, ThreeClicksOnOneTitleSortAscendingDescendingAscending) {
  // Plain titles, and titles in the module's style: the arrow shows its direction on both.
  for (const bool styled : {false, true}) {
    SCOPED_TRACE(styled ? "styled titles" : "plain titles");
    // The pass before ended with a click on CODIGO, which is still remembered.
    LastSortColumn.clear();
    SortableGrid products(test::productTable(test::threeProducts()));
    if (styled) StyleGridTitles(products.grid);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&products.grid));
    EXPECT_EQ(products.grid.sortedColumn(), -1) << "the loaded order: no arrow";
    const QImage unmarked = products.titleEnd(QStringLiteral("NOME"));
    // The first click finds nothing remembered, sorts ascending and remembers NOME. The second
    // finds NOME, sorts descending and forgets it. The third is therefore like the first again,
    // ascending.
    const struct {
      QStringList names;
      Qt::SortOrder order;
    } clicks[] = {{kNamesAscending, Qt::AscendingOrder}, {kNamesDescending, Qt::DescendingOrder}, {kNamesAscending, Qt::AscendingOrder}};
    // The arrow is compared as pixels, so the test does not depend on how it is drawn, only that
    // up, down and none all look different and that the same direction looks the same.
    std::vector<QImage> arrows;
    for (const auto& click : clicks) {
      products.clickTitle(QStringLiteral("NOME"));
      EXPECT_EQ(products.column(QStringLiteral("NOME")), click.names);
      EXPECT_EQ(products.ds->RecNo(), 1) << "each sort goes to the first row";
      EXPECT_EQ(products.grid.sortedColumn(), products.grid.findColumn(QStringLiteral("NOME")));
      EXPECT_EQ(products.grid.sortOrder(), click.order);
      arrows.push_back(products.titleEnd(QStringLiteral("NOME")));
    }
    EXPECT_NE(arrows[0], unmarked) << "an arrow is drawn";
    EXPECT_NE(arrows[0], arrows[1]) << "up and down differ";
    EXPECT_EQ(arrows[0], arrows[2]);
    products.clickTitle(QStringLiteral("CODIGO"));
    EXPECT_EQ(products.grid.sortedColumn(), products.grid.findColumn(QStringLiteral("CODIGO"))) << "the arrow moves";
  }
}

// Only the last column is remembered. The click on CODIGO replaces NOME, so the second click on
// NOME counts as a first one and sorts ascending.
TEST_F(GridSortTest, AnotherTitleInBetweenKeepsEverySortAscending) {
  SortableGrid products(test::productTable(test::threeProducts()));
  products.clickTitle(QStringLiteral("NOME"));
  EXPECT_EQ(products.column(QStringLiteral("NOME")), kNamesAscending);
  products.clickTitle(QStringLiteral("CODIGO"));
  EXPECT_EQ(products.column(QStringLiteral("CODIGO")), QStringList({"10", "20", "30"}));
  products.clickTitle(QStringLiteral("NOME"));
  EXPECT_EQ(products.column(QStringLiteral("NOME")), kNamesAscending);
  EXPECT_EQ(LastSortColumn, QStringLiteral("NOME"));
}

TEST_F(GridSortTest, TheRememberedColumnIsSharedByEveryGrid) {
  SortableGrid products(test::productTable(test::threeProducts()));
  SortableGrid promotion(test::productTable(test::threeProducts()));
  products.clickTitle(QStringLiteral("NOME"));
  // The first click in this grid, yet it sorts descending, because the other grid has just left
  // NOME in the shared name.
  promotion.clickTitle(QStringLiteral("NOME"));
  EXPECT_EQ(promotion.column(QStringLiteral("NOME")), kNamesDescending);
  // A descending sort clears the name, so the next click in either grid starts ascending.
  EXPECT_TRUE(LastSortColumn.isEmpty());
}

TEST_F(GridSortTest, TheIndexIsNamedAfterTheFirst26CharactersOfTheField) {
  // 31 characters, cut after "PARA". With the four of "IDX_" the index name comes to 30.
  const QString longName = QStringLiteral("ICMS_DENTRO_DO_ESTADO_PARA_CNPJ");
  DataSet ds(QStringLiteral("CDS"));
  ds.addField(longName, FieldType::Float);
  ds.beginLoad();
  for (double value : {12.0, 7.0, 18.0}) ds.fieldAt(0).appendFloat(value);
  ds.endLoad();
  // An older index over the same field, so the test can see it being dropped.
  ds.addIndex(QStringLiteral("OLD"), longName);

  SortByColumn(ds, longName, true);
  ASSERT_EQ(ds.IndexDefs().size(), 1u) << "every older index definition is dropped";
  EXPECT_EQ(ds.IndexDefs()[0].name, QStringLiteral("IDX_ICMS_DENTRO_DO_ESTADO_PARA"));
  EXPECT_TRUE(ds.IndexDefs()[0].descending);
  EXPECT_EQ(ds.IndexName(), QStringLiteral("IDX_ICMS_DENTRO_DO_ESTADO_PARA"));
  EXPECT_EQ(ds.RecNo(), 1);
  // Of 12, 7 and 18 the largest comes first.
  EXPECT_EQ(ds.fieldAt(0).AsFloat(), 18.0);
}

TEST_F(GridSortTest, AColumnTheTableCannotOrderIsRefusedWithTheReason) {
  auto ds = std::make_unique<DataSet>(QStringLiteral("CDS"));
  ds->addField(QStringLiteral("NOME"), FieldType::String, 30);
  ds->addField(QStringLiteral("OBS"), FieldType::Memo);
  ds->beginLoad();
  for (const char* name : {"PNEU", "AMORTECEDOR", "CORRENTE"}) {
    ds->fieldAt(0).appendText(QString::fromLatin1(name));
    ds->fieldAt(1).appendText(QStringLiteral("observação"));
  }
  ds->endLoad();
  // Sorts by name first, so that the order after the refusal can be told from the order before it.
  SortByColumn(*ds, QStringLiteral("NOME"), false);

  std::vector<Dialogs::Request> boxes;
  // Answers dialogs in place of a user, who would otherwise have to close the box, and keeps each
  // request for the checks below. It stays in force until the end of the test.
  ScopedResponder responder([&](const Dialogs::Request& r) {
    boxes.push_back(r);
    return Dialogs::Answer{};
  });
  SortByColumn(*ds, QStringLiteral("OBS"), false);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].kind, Dialogs::Kind::Information);
  EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("Não é possível ordenar por essa coluna: ")));
  // Longer than the fixed beginning, so some reason follows it, whatever its wording.
  EXPECT_GT(boxes[0].text.size(), QStringLiteral("Não é possível ordenar por essa coluna: ").size()) << "with the reason";
  EXPECT_TRUE(ds->Active());
  QStringList names;
  // rowAt turns a position in the current order into the stored row, which is what stringAt
  // expects.
  for (int record = 0; record < ds->RecordCount(); ++record) names << ds->fieldAt(0).stringAt(ds->rowAt(record));
  // The refused sort also undoes the earlier one: AMORTECEDOR was first, now PNEU is again.
  EXPECT_EQ(names, QStringList({"PNEU", "AMORTECEDOR", "CORRENTE"})) << "back in their loaded order";
}

}  // namespace
