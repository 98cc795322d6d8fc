// "Estoque por CD's": the current product's stock, last arrival and sales average in every
// distribution centre, read live from each centre's database.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QHeaderView>
#include <QTest>

#include "fixtures/QtPrinters.h"
#include "fixtures/TestDatabaseSet.h"
#include "platform/grid/DataGrid.h"
#include "plugin/Branch.h"
#include "screens/MainScreenSession.h"
#include "screens/OwnDemoSet.h"
#include "screens/main/CentreStock.h"

namespace mercalis::test {
namespace {

// From 1 December 2024 to 1 March 2025 is 31 + 31 + 28 = 90 days, the same 90 the sales statement
// divides by. The statements are compared as whole strings, so a changed blank, bracket or capital
// letter fails here too.
TEST(CentreStockRules, TheStatementsNameTheWindowStartAndTheReference) {
  const QDate today(2025, 3, 1);
  EXPECT_EQ(salesWindowStart(today), QDate(2024, 12, 1));
  // The date goes into the statement month first: '12/01/2024' is 1 December. Day first, the same
  // window would begin on 12 January.
  EXPECT_EQ(centreSalesSql(today, 50001),
            "Select Sum(Pedidos_Produtos.Quantidade) / 90 as Total From Pedidos_Mestre, Pedidos_Produtos Where "
            "(Pedidos_Mestre.Pedido = Pedidos_Produtos.Cod_Pedido) and (Pedidos_Mestre.Data >= '12/01/2024') and "
            "(Pedidos_Produtos.Codigo = 50001)");
  EXPECT_EQ(centreStockSql(7), "Select Estoque_Atual as Estoque, Ultima_Chegada as UChegada, Qtdade_Chegada as "
                               "QChegada From Produtos Where Codigo = 7");
  EXPECT_EQ(centresSql(), "Select Descricao, DB From CDS");
}

// The days are rounded down, not towards zero: 21 / 2 = 10.5 gives 10, and -5 / 2 = -2.5 gives -3,
// a date already past. An average of 0 gives today whatever the stock, so 35 / 0 never becomes a
// division.
TEST(CentreStockRules, TheStockRunsOutAfterStockOverAverageWholeDays) {
  struct Case {
    double estoque, media;
    int days;
  };
  const Case cases[] = {{20, 2, 10}, {21, 2, 10}, {0, 0, 0}, {35, 0, 0}, {0, 3, 0}, {-5, 2, -3}, {1, 3, 0}};
  // A date at the end of the year makes the ten-day cases cross into 9 January 2026.
  const QDate today(2025, 12, 30);
  for (const Case& c : cases)
    EXPECT_EQ(stockRunsOutOn(today, c.estoque, c.media), today.addDays(c.days)) << c.estoque << " / " << c.media;
}

// Seeds two centres with known sales and stock of product 50001, then lets a test run the command
// and read the result. run() triggers the action and handles the dialog; cell() reads the rows
// left in the screen's cs_Estoque, which can still be read after the dialog has closed.
class CentreStock : public OwnDemoSet {
 protected:
  void SetUp() override {
    // The base set-up comes before the seeding, which takes the centres' databases from set_.
    OwnDemoSet::SetUp();
    // The orders are dated relative to the present day, so they keep their places at the edges of
    // the window whenever the tests run.
    today_ = QDate::currentDate();
    // CD MATRIZ: 180 units in the window (its first day and a day ahead included), 1000 just
    // before it; 20 in stock. CD LITORAL: 89 units; it does not hold the product.
    const QString matriz = set_->centres()[0], litoral = set_->centres()[1];
    // The demo's own order lines for the product go first; otherwise they would add to the sums
    // and the averages below could not be foretold.
    for (const QString& centre : {matriz, litoral}) execute(centre, "delete from pedidos_produtos where codigo = 50001");
    order(matriz, 990001, today_.addDays(-90), 100);
    // The sales statement has a lower bound on the date and no upper one, so an order dated ahead
    // counts.
    order(matriz, 990002, today_.addDays(5), 80);
    // One day too old. If it were counted, the average would be 1180 / 90, or 13 whole units,
    // instead of 2.
    order(matriz, 990003, today_.addDays(-91), 1000);
    execute(matriz, "update produtos set estoque_atual = 20, ultima_chegada = '2025-06-15', qtdade_chegada = 40 "
                    "where codigo = 50001");
    // One unit short of the 90 that would make an average of 1. The sales stay although the
    // product's row is deleted next, because the two statements read different tables.
    order(litoral, 990004, today_.addDays(-10), 89);
    execute(litoral, "delete from produtos where codigo = 50001");
  }
  // Writes the order and its one line for product 50001. Both rows are needed: the sales statement
  // joins them on the order number, takes the date from the first and the quantity from the
  // second.
  void order(const QString& centre, int pedido, const QDate& date, int quantity) {
    execute(centre, QStringLiteral("insert into pedidos_mestre (pedido, data) values (%1, '%2')")
                        .arg(pedido)
                        .arg(date.toString(Qt::ISODate)));
    execute(centre, QStringLiteral("insert into pedidos_produtos (cod_pedido, codigo, quantidade) values (%1, 50001, %2)")
                        .arg(pedido)
                        .arg(quantity));
  }
  // Runs the command; `look` sees the dialog when one is shown.
  bool run(const std::function<void(QDialog&)>& look) {
    return withDialog([this] { screen().EstoqueporCDs1->trigger(); },
                      [&](QDialog& dialog) {
                        // A failed ASSERT inside look returns from look alone, so the close below
                        // still happens and the command is not left waiting on its dialog.
                        look(dialog);
                        dialog.close();
                      });
  }
  // Gives the text as the user would read it, not the stored value: a date comes as dd/MM/yyyy and
  // a missing one as an empty string. Records count from 0.
  QString cell(int record, const char* field) {
    const DataSet& rows = screen().cs_Estoque;
    return rows.FieldByName(QLatin1String(field)).displayTextAt(rows.rowAt(record));
  }

  QDate today_;
};

// Product 5000001 refers to 50001, and the figures are seeded under 50001 alone. The expected
// numbers therefore appear only if the command asks for the reference and not for the selected
// code.
TEST_F(CentreStock, OneRowPerCentreForTheReferenceOfAPromotionalCopy) {
  screen().e50->click();  // lists the 50.000 copies too
  ASSERT_TRUE(screen().Qry_Produtos.Locate("CODIGO", 5000001));
  ASSERT_EQ(screen().Qry_Produtos.FieldByName("CODIGO_REFERENCIA").AsInteger(), 50001);
  ASSERT_TRUE(screen().EstoqueporCDs1->isEnabled());
  const bool shown = run([&](QDialog& dialog) {
    EXPECT_EQ(dialog.objectName(), "FrmEstoque");
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Estoque por CDs do Código 50001"));
    EXPECT_EQ(dialog.size(), QSize(711, 284));
    // Equal minimum and maximum sizes mean the dialog cannot be resized.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    auto* grid = dialog.findChild<DataGrid*>("Grade2");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->dataSet(), &screen().cs_Estoque);
    QStringList titles;
    // Titles are collected in display order, so the comparison covers the order of the columns as
    // well as their names.
    for (int column : grid->columnOrder()) titles << grid->columnTitle(column);
    EXPECT_EQ(titles, (QStringList{"CD", "Estoque Atual", QString::fromUtf8("Últ. Chegada"), "Qde. Chegada",
                                   QString::fromUtf8("Média de Vendas 90 Dias "), QString::fromUtf8("Previsão de Acabar")}));
    EXPECT_EQ(grid->column(0).titleColor, QColor(86, 125, 176)) << "styled titles";
    EXPECT_TRUE(grid->column(5).alignment & Qt::AlignRight);
    // A title click sorts nothing.
    QHeaderView* header = grid->horizontalHeader();
    // The click lands 5 pixels inside the CD title. An ascending sort would bring CD LITORAL to
    // the top, so CD MATRIZ in the first record shows that nothing moved.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(0) + 5, header->height() / 2));
    EXPECT_EQ(cell(0, "CD"), "CD MATRIZ");
  });
  ASSERT_TRUE(shown);
  ASSERT_EQ(screen().cs_Estoque.RecordCount(), 2);
  EXPECT_EQ(cell(0, "CD"), "CD MATRIZ");
  EXPECT_EQ(cell(0, "Estoque"), "20");
  EXPECT_EQ(cell(0, "UltChegada"), "15/06/2025");
  EXPECT_EQ(cell(0, "QdeChegada"), "40");
  EXPECT_EQ(cell(0, "Media"), "2") << "180 units over 90 days; the 1000 before the window do not count";
  // 20 in stock at 2 a day lasts 10 days.
  EXPECT_EQ(cell(0, "Terminar"), today_.addDays(10).toString("dd/MM/yyyy"));
  EXPECT_EQ(cell(1, "CD"), "CD LITORAL");
  EXPECT_EQ(cell(1, "Estoque"), "0") << "a centre without the product";
  EXPECT_EQ(cell(1, "UltChegada"), "");
  EXPECT_EQ(cell(1, "QdeChegada"), "0");
  EXPECT_EQ(cell(1, "Media"), "0") << "89 units are no whole unit a day";
  // Stock 0 and average 0 take the zero-average path, which gives today.
  EXPECT_EQ(cell(1, "Terminar"), today_.toString("dd/MM/yyyy"));
  EXPECT_TRUE(session_->boxes.empty());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  // The next run starts empty again.
  execute(set_->branch(BranchId::Dorval), "delete from cds where descricao = 'CD LITORAL'");
  // The centres are read from Dorval's cds table, now one row shorter. Had the rows of the first
  // run been kept, the count would be 2 + 1 = 3.
  EXPECT_TRUE(run([](QDialog&) {}));
  EXPECT_EQ(screen().cs_Estoque.RecordCount(), 1);
}

// The unreachable centre is the second one, so the first has already been read when the failure
// comes. That is what lets the test tell rows that are kept from rows that are thrown away.
TEST_F(CentreStock, ACentreOutOfReachStopsTheRunWithoutTheDialog) {
  execute(set_->branch(BranchId::Dorval),
          "update cds set db = '" + set_->root() + "/cds/fechado/dados/zel.fdb' where descricao = 'CD LITORAL'");
  ASSERT_TRUE(screen().Qry_Produtos.Locate("CODIGO", 50001));
  // False means that no dialog appeared.
  EXPECT_FALSE(run([](QDialog&) {}));
  ASSERT_EQ(session_->boxes.size(), 1u);
  EXPECT_EQ(session_->boxes.front().kind, Dialogs::Kind::Error);
  EXPECT_TRUE(session_->boxes.front().text.contains("fechado")) << session_->boxes.front().text.toStdString();
  ASSERT_EQ(screen().cs_Estoque.RecordCount(), 1) << "the rows read so far stay";
  EXPECT_EQ(cell(0, "CD"), "CD MATRIZ");
  // The hourglass has to be taken off on the failing path as well, or it would stay over the whole
  // application.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The same action is enabled in the first test, so the difference here comes from the user the
// screen is opened for.
TEST_F(CentreStock, TheEntryFollowsTheRight) {
  openScreen("ESTAGIARIO");  // rights written "sim" grant nothing
  EXPECT_FALSE(screen().EstoqueporCDs1->isEnabled());
}

}  // namespace
}  // namespace mercalis::test
