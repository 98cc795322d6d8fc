// The stock-exit screen driven as a user would, on a branch database of its own rows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "data/TKestIBDatabase.h"
#include "fixtures/PdfText.h"
#include "fixtures/QtPrinters.h"
#include "fixtures/TestDatabaseSet.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/DataGrid.h"
#include "platform/report/ReportPreview.h"
#include "screens/exits/TFormSaida.h"

namespace mercalis::test {
namespace {

// Drives the screen through key strokes and clicks and reads back its labels, grid and entry
// dataset. The database set is created once and shared by all the tests, which works because the
// screen writes nothing to it; connection, form and recorded boxes are new for each test.
class FormSaida : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    set_ = new TestDatabaseSet;
    auto attachment = set_->attach(set_->branch(BranchId::Dorval));
    fb::TransactionHandle transaction(*attachment);
    // Runs one statement with its values bound to the question marks in order, inside the
    // transaction opened above.
    const auto run = [&](const QString& sql, const QVariantList& values) {
      fb::StatementHandle(*attachment, transaction, sql).execute(values);
    };
    const QString product =
        "insert into produtos (codigo, codigo_referencia, nome, fabricante, tipo, cor, estoque_atual) "
        "values (?, ?, ?, ?, ?, ?, ?)";
    run(product, {101, 101, "PNEU", "PIRELLI", "ARO 18", "PTO", 5});
    run(product, {102, 102, "CAMARA", "LEVORIN", "ARO 21", "", 10});  // no cost record
    const QString cost = "insert into calculo (loja, codigo, pedido, ipi, financeiro, frete, icm_entrada) "
                         "values (?, ?, ?, ?, ?, ?, ?)";
    // The figures most tests count on: a price of 200 with 10, 2, 3 and 12 % gives the amounts 20,
    // 4, 6 and 24 for product 101.
    run(cost, {"VENTOSA", 101, 200.0, 10.0, 2.0, 3.0, 12.0});
    run(cost, {"OUTRA", 102, 999.0, 50.0, 50.0, 50.0, 50.0});  // another store's record is no cost record
    // The form reads through a connection of its own, which sees these rows only once they are
    // committed.
    transaction.commit();
  }
  static void TearDownTestSuite() { delete set_; }

  // The order matters: the parameters go in before Open, the form receives an open database, and
  // the window must be exposed and active before the focus and typed keys can be relied on.
  void SetUp() override {
    database_.setDatabaseName(set_->branch(BranchId::Dorval));
    database_.Params() << "user_name=" + set_->user() << "password=" + set_->password();
    database_.Open();
    form_ = std::make_unique<TFormSaida>(database_);
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    form_->activateWindow();
    form_->ECodigo->setFocus();
  }
  // Destroys the form while the responder is still in place. Left to the destructor, the responder
  // would go first, as it is declared last.
  void TearDown() override { form_.reset(); }

  // Types a text and confirms it with Return, the key on which the form acts. ECodigo is not
  // cleared here because the form empties the edits when that field receives the focus.
  void enter(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    if (edit != form_->ECodigo) edit->clear();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
  }
  // Adds one entry the way a user does: the code looks the product up, then the quantity adds it.
  // Both steps must be accepted for a row to appear.
  void addEntry(const QString& code, const QString& quantity) {
    enter(form_->ECodigo, code);
    enter(form_->EQuantidade, quantity);
  }
  // Collects the displayed texts of one field over all records. It reads by row and does not move
  // the current record, so the RecNo checks made afterwards still mean something.
  QStringList column(const char* field) const {
    QStringList values;
    const Field& f = form_->cdsSaidas.FieldByName(field);
    for (int record = 0; record < form_->cdsSaidas.RecordCount(); ++record)
      values << f.displayTextAt(form_->cdsSaidas.rowAt(record));
    return values;
  }
  // Order price first, then IPI, Fin, Frete and ICME. sharesRow uses the same order, so the two
  // lists can be read side by side.
  QStringList totalsRow() const {
    return {form_->LTotalPedido->text(), form_->LTotalIPI->text(), form_->LTotalFin->text(),
            form_->LTotalFrete->text(), form_->LTotalICME->text()};
  }
  // The first text is the order sum in money; the other four are percentages of it.
  QStringList sharesRow() const {
    return {form_->LPercPedido->text(), form_->LPercIPI->text(), form_->LPercFin->text(), form_->LPercFrete->text(),
            form_->LPercICME->text()};
  }
  // Types into the grid's cell of a field: the edit box opens with the first character.
  void editCell(const char* field, const QString& text, int record) {
    // Records count from 1 and grid rows from 0, so record 2 is row 1 in the index below.
    form_->cdsSaidas.setRecNo(record);
    DataGrid* grid = form_->Grade1;
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(record - 1, grid->findColumn(field)));
    // The first character goes to the grid and opens the box, the rest goes to the box itself: for
    // 300, the 3 opens it and 00 follows.
    QTest::keyClicks(grid, text.left(1));
    auto* editor = grid->findChild<QLineEdit*>("EditorCelula");
    // An assertion in a helper leaves only the helper, so the calling test goes on after a failure
    // here.
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
  }

  static TestDatabaseSet* set_;
  TKestIBDatabase database_;
  // Declared after database_, so the form is destroyed before the connection it uses.
  std::unique_ptr<TFormSaida> form_;
  std::vector<Dialogs::Request> boxes_;
  // Read anew for each box, so a test can switch between refusing and agreeing from one click to
  // the next.
  bool answer_ = true;
  // Records each request and answers it at once, so no box waits for a user. It uses boxes_ and
  // answer_ and is therefore declared after them.
  ScopedResponder responder_{[this](const Dialogs::Request& r) {
    boxes_.push_back(r);
    return Dialogs::Answer{answer_, {}};
  }};
};
TestDatabaseSet* FormSaida::set_ = nullptr;

TEST_F(FormSaida, OpensEmptyWithItsControls) {
  EXPECT_EQ(form_->objectName(), "FormSaida");
  EXPECT_EQ(form_->windowTitle(), "Montagem");
  EXPECT_EQ(form_->LEstoque->text(), "0");
  EXPECT_EQ(totalsRow(), QStringList({"0,00", "0,0000", "0,0000", "0,0000", "0,0000"}));
  EXPECT_EQ(sharesRow(), QStringList(5, "0,00"));
  EXPECT_EQ(form_->LQtdItens->text(), "Qtd. de Itens: 0");
  DataGrid* grid = form_->Grade1;
  QStringList titles;
  for (int c = 0; c < grid->columnCount(); ++c) titles << grid->columnTitle(c);
  EXPECT_EQ(titles, QStringList({"Código", "Quant.", "Produtos", "Ped.", "Vlr IPI", "Vlr Fin", "Vlr Frete", "Vlr ICME"}));
  EXPECT_GE(grid->columnWidth(0), 51);  // wider where the font needs it
  // The code column has two lower bounds, 51 pixels and the width of seven digits in the current
  // font; the larger one decides.
  EXPECT_GE(grid->columnWidth(0), grid->fontMetrics().horizontalAdvance("0000000"));
  EXPECT_GE(grid->columnWidth(1), 53);
  EXPECT_EQ(grid->columnWidth(2), 263);
  // The dataset has this field, but the grid gives it no column, which findColumn reports as -1.
  EXPECT_EQ(grid->findColumn("Nome_Produto"), -1);
  EXPECT_TRUE(form_->btExcluir->isEnabled());
  EXPECT_TRUE(form_->btLimpar->isEnabled());
  EXPECT_FALSE(form_->btBaixar->isEnabled()) << "writes nothing off";
  EXPECT_TRUE(form_->btImprimir->isEnabled());
}

TEST_F(FormSaida, LookupShowsTheProductOrRefusesTheCode) {
  enter(form_->ECodigo, "101");
  EXPECT_EQ(form_->LNome2->text(), "PNEU PIRELLI ARO 18 PTO");
  EXPECT_EQ(form_->LEstoque->text(), "5");
  EXPECT_TRUE(form_->EQuantidade->hasFocus());
  EXPECT_TRUE(boxes_.empty());

  enter(form_->ECodigo, "999");
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].kind, Dialogs::Kind::Information);
  EXPECT_EQ(boxes_[0].text, "Código inválido.");
  EXPECT_TRUE(form_->ECodigo->hasFocus());
  // A refused code also drops the product found before, so the quantity typed next has nothing to
  // attach to.
  EXPECT_EQ(form_->LNome2->text(), "");
  enter(form_->EQuantidade, "1");  // no product to add
  EXPECT_EQ(form_->cdsSaidas.RecordCount(), 0);

  enter(form_->ECodigo, "10I");
  ASSERT_EQ(boxes_.size(), 2u);
  // Text that is no number is reported as an Error, while a well-formed code without a product
  // gives only an Information box.
  EXPECT_EQ(boxes_[1].kind, Dialogs::Kind::Error);
  EXPECT_EQ(boxes_[1].text, "'10I' não é um número inteiro válido.");
}

TEST_F(FormSaida, TheStockBoundsTheQuantity) {
  enter(form_->ECodigo, "101");
  // One more than the stock of 5: the entry is refused and the focus stays for a correction.
  enter(form_->EQuantidade, "6");
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text, "Estoque maior do que o necessário.\nProduto: 101 PNEU PIRELLI ARO 18 PTO");
  EXPECT_EQ(form_->cdsSaidas.RecordCount(), 0);
  EXPECT_TRUE(form_->EQuantidade->hasFocus());

  enter(form_->EQuantidade, "0");  // ignored, the focus stays
  EXPECT_EQ(form_->cdsSaidas.RecordCount(), 0);
  EXPECT_TRUE(form_->EQuantidade->hasFocus());
  enter(form_->EQuantidade, "-2");  // no exit either
  EXPECT_EQ(form_->cdsSaidas.RecordCount(), 0);
  QTest::keyClick(form_->EQuantidade, Qt::Key_Escape);
  EXPECT_TRUE(form_->ECodigo->hasFocus()) << "Esc goes back to the code";
  EXPECT_TRUE(form_->isVisible());
  EXPECT_EQ(form_->LNome2->text(), "PNEU PIRELLI ARO 18 PTO") << "the product stays the reference";
  // Returns straight to the quantity without typing the code again; the entries below still belong
  // to product 101 from the first lookup.
  form_->EQuantidade->setFocus();

  enter(form_->EQuantidade, "2,5");
  ASSERT_EQ(boxes_.size(), 2u);
  EXPECT_EQ(boxes_[1].text, "'2,5' não é um número inteiro válido.");
  EXPECT_EQ(form_->cdsSaidas.RecordCount(), 0);

  enter(form_->EQuantidade, "5");  // the whole stock
  // A quantity equal to the stock is allowed, so no third box appears.
  EXPECT_EQ(boxes_.size(), 2u);
  EXPECT_EQ(form_->cdsSaidas.RecordCount(), 1);
  EXPECT_TRUE(form_->ECodigo->hasFocus());
  EXPECT_EQ(form_->ECodigo->text(), "") << "the focus clears the edits";
  EXPECT_EQ(form_->EQuantidade->text(), "");
}

TEST_F(FormSaida, EntriesCarryTheAmountsOfTheirCostRecordAndTheTotalsCountEveryRow) {
  addEntry("101", "5");
  addEntry("102", "3");
  addEntry("101", "1");  // the same product again: a row of its own
  // Product 101 is entered for 5 + 1 pieces against a stock of 5 without a message: the limit
  // applies to each entry, not to their sum.
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(column("Codigo"), QStringList({"101", "102", "101"}));
  EXPECT_EQ(column("Quantidade"), QStringList({"5", "3", "1"}));
  // CAMARA has an empty colour, and the space before it remains at the end of the name.
  EXPECT_EQ(column("Nome"), QStringList({"PNEU PIRELLI - ARO 18 PTO", "CAMARA LEVORIN - ARO 21 ", "PNEU PIRELLI - ARO 18 PTO"}));
  EXPECT_EQ(column("Nome_Produto"), QStringList({"PNEU", "CAMARA", "PNEU"}));
  // Product 102 shows 0,00 and not 999,00, because its only cost row belongs to another store.
  EXPECT_EQ(column("Pedido"), QStringList({"200,00", "0,00", "200,00"}));
  EXPECT_EQ(column("Vlr_IPI"), QStringList({"20,0000", "0,0000", "20,0000"}));
  EXPECT_EQ(column("Vlr_Fin"), QStringList({"4,0000", "0,0000", "4,0000"}));
  EXPECT_EQ(column("Vlr_Frete"), QStringList({"6,0000", "0,0000", "6,0000"}));
  EXPECT_EQ(column("Vlr_ICME"), QStringList({"24,0000", "0,0000", "24,0000"}));
  // 200 + 0 + 200 gives 400, although 5, 3 and 1 pieces were entered: prices are summed by row and
  // not multiplied by quantity.
  EXPECT_EQ(totalsRow(), QStringList({"400,00", "40,0000", "8,0000", "12,0000", "48,0000"}));
  // 40 of 400 is 10 %. The rows without a cost record add nothing to either side, so the shares
  // equal product 101's own percentages.
  EXPECT_EQ(sharesRow(), QStringList({"400,00", "10,00", "2,00", "3,00", "12,00"}));
  EXPECT_EQ(form_->LQtdItens->text(), "Qtd. de Itens: 3");
}

TEST_F(FormSaida, AChangedOrderPriceRecomputesTheRowAndTheTotalsAndStaysCurrent) {
  addEntry("102", "1");
  addEntry("101", "2");
  addEntry("102", "1");
  // The edited row stands between two others, so a jump to the first or last record after the
  // recalculation would be noticed.
  editCell("Pedido", "300", 2);
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(column("Pedido"), QStringList({"0,00", "300,00", "0,00"}));
  // 10 % of the new price of 300; the percentages stay with the row and are applied again.
  EXPECT_EQ(column("Vlr_IPI"), QStringList({"0,0000", "30,0000", "0,0000"}));
  EXPECT_EQ(column("Vlr_Fin"), QStringList({"0,0000", "6,0000", "0,0000"}));
  EXPECT_EQ(column("Vlr_Frete"), QStringList({"0,0000", "9,0000", "0,0000"}));
  EXPECT_EQ(column("Vlr_ICME"), QStringList({"0,0000", "36,0000", "0,0000"}));
  EXPECT_EQ(totalsRow(), QStringList({"300,00", "30,0000", "6,0000", "9,0000", "36,0000"}));
  EXPECT_EQ(form_->cdsSaidas.RecNo(), 2);
  EXPECT_EQ(form_->Grade1->currentIndex().row(), 1);

  // A product without a cost record keeps 0 amounts whatever its price; the shares follow.
  editCell("Pedido", "100,5", 1);
  EXPECT_EQ(column("Pedido"), QStringList({"100,50", "300,00", "0,00"}));
  EXPECT_EQ(column("Vlr_IPI"), QStringList({"0,0000", "30,0000", "0,0000"}));
  // The sum is now 100,50 + 300 = 400,50, while the amounts still come from 300 alone: 30 of 400,5
  // is 7,49 % and 36 of 400,5 is 8,99 %.
  EXPECT_EQ(sharesRow(), QStringList({"400,50", "7,49", "1,50", "2,25", "8,99"}));
  EXPECT_EQ(form_->cdsSaidas.RecNo(), 1);
}

TEST_F(FormSaida, ANumberIsRequiredInTheGridAndEscDropsTheChange) {
  addEntry("101", "2");
  // Return does not close the box on a value that is refused, which is why the editor can still be
  // found below.
  editCell("Quantidade", "x", 1);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text, "'X' não é um número inteiro válido.") << "typed characters become capitals";
  auto* editor = form_->Grade1->findChild<QLineEdit*>("EditorCelula");
  ASSERT_NE(editor, nullptr) << "the box stays open with what was typed";
  QTest::keyClick(editor, Qt::Key_Escape);
  EXPECT_TRUE(form_->isVisible()) << "Esc leaves the box, not the screen";
  EXPECT_EQ(column("Quantidade"), QStringList({"2"}));

  editCell("Quantidade", "4", 1);
  EXPECT_EQ(column("Quantidade"), QStringList({"4"}));
  EXPECT_EQ(totalsRow()[0], "200,00") << "quantities do not weigh";
  // The middle character is the letter O. A price may have decimals, so its message does not ask
  // for a whole number as the one for quantities does.
  editCell("Pedido", "1O0", 1);
  EXPECT_EQ(boxes_.back().text, "'1O0' não é um número válido.");
  EXPECT_EQ(column("Pedido"), QStringList({"200,00"}));
  editor = form_->Grade1->findChild<QLineEdit*>("EditorCelula");
  ASSERT_NE(editor, nullptr);
  // Closes the box left open by the refused value, so the next edit starts from a fresh one.
  QTest::keyClick(editor, Qt::Key_Escape);

  // Leaving the box for another control posts what it holds.
  form_->Grade1->setCurrentIndex(form_->Grade1->model()->index(0, form_->Grade1->findColumn("Pedido")));
  QTest::keyClicks(form_->Grade1, "2");
  editor = form_->Grade1->findChild<QLineEdit*>("EditorCelula");
  ASSERT_NE(editor, nullptr);
  QTest::keyClicks(editor, "50");
  QTest::mouseClick(form_->ECodigo, Qt::LeftButton);
  // Moves the focus explicitly, with the reason a click would give, so the test does not depend on
  // the simulated click having done it.
  form_->ECodigo->setFocus(Qt::MouseFocusReason);
  EXPECT_EQ(column("Pedido"), QStringList({"250,00"}));
  // The posted price of 250 goes through the same recalculation as one confirmed with Return: 10 %
  // is 25.
  EXPECT_EQ(column("Vlr_IPI"), QStringList({"25,0000"}));
}

TEST_F(FormSaida, ExcluirAndLimparAskFirst) {
  addEntry("101", "1");
  addEntry("102", "1");
  addEntry("101", "1");

  // With the answer set to no, both buttons must ask and leave the three entries as they are.
  answer_ = false;
  form_->btLimpar->click();
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].kind, Dialogs::Kind::Confirmation);
  EXPECT_EQ(boxes_[0].text, "Deseja realmente limpar essa entrada?");
  EXPECT_EQ(form_->cdsSaidas.RecordCount(), 3);
  EXPECT_TRUE(form_->Grade1->hasFocus());
  form_->btExcluir->click();
  EXPECT_EQ(boxes_.back().text, "Deseja realmente excluir essa entrada?");
  EXPECT_EQ(form_->cdsSaidas.RecordCount(), 3);

  answer_ = true;
  // Makes the middle entry current, since Excluir acts on the current record. Two entries of
  // product 101 remain, 200 + 200 in total.
  form_->cdsSaidas.setRecNo(2);
  form_->btExcluir->click();
  EXPECT_EQ(column("Codigo"), QStringList({"101", "101"}));
  EXPECT_EQ(form_->LQtdItens->text(), "Qtd. de Itens: 2");
  EXPECT_EQ(totalsRow()[0], "400,00");
  EXPECT_TRUE(form_->ECodigo->hasFocus());

  form_->btLimpar->click();
  EXPECT_EQ(form_->cdsSaidas.RecordCount(), 0);
  EXPECT_EQ(totalsRow(), QStringList({"0,00", "0,0000", "0,0000", "0,0000", "0,0000"}));
  EXPECT_EQ(form_->LQtdItens->text(), "Qtd. de Itens: 0");
}

TEST_F(FormSaida, ImprimirPrintsTheEntriesWithBothTotalsRowsAndWhoEnteredThem) {
  form_->LLancado->setText("Lançado: GERENTE");  // as the main screen opens it
  form_->LData->setText("Data: 24/12/2026");
  addEntry("101", "5");
  addEntry("102", "3");

  // The preview that opens is exported to a PDF, as its "PDF" button does, and read back.
  QTemporaryDir folder;
  const QString pdf = folder.filePath("montagem.pdf");
  QStringList pages;
  // The preview is modal, so the click on Imprimir does not return until it closes. The timer
  // ticks inside that loop, exports and reads the pages, then closes the preview.
  QTimer poll;
  poll.setInterval(5);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* preview = qobject_cast<report::ReportPreview*>(QApplication::activeModalWidget());
    if (!preview) return;
    // Stopped before the export, so no further tick can start a second one.
    poll.stop();
    preview->exportPdfTo(pdf);
    pages = pdfPages(pdf);
    preview->reject();
  });
  poll.start();
  QTest::mouseClick(form_->btImprimir, Qt::LeftButton);
  EXPECT_TRUE(boxes_.empty());
  // The page is indexed below, so a preview that did not open or a second page ends the test here.
  ASSERT_EQ(pages.size(), 1);
  QStringList lines;
  // Blank lines are dropped and runs of spaces reduced to one, so the comparison is about texts
  // and their order, not spacing. The space at the end of product 102's name disappears as well.
  for (const QString& line : pages[0].split('\n'))
    if (!line.trimmed().isEmpty()) lines << line.simplified();
  EXPECT_EQ(lines, QStringList({"Montagem",
                                "Código Quant. Produtos Ped. Vlr IPI Vlr Fin Vlr Frete Vlr ICME",
                                "101 5 PNEU PIRELLI - ARO 18 PTO 200,00 20,0000 4,0000 6,0000 24,0000",
                                "102 3 CAMARA LEVORIN - ARO 21 0,00 0,0000 0,0000 0,0000 0,0000",
                                "Lançado: GERENTE Total: 200,00 20,0000 4,0000 6,0000 24,0000",
                                "Data: 24/12/2026 P. Pedido: 200,00 10,00 2,00 3,00 12,00",
                                "Qtd. de Itens: 2",
                                "Pág. 1"}));
  EXPECT_EQ(form_->cdsSaidas.RecordCount(), 2) << "printing keeps the entries";
}

TEST_F(FormSaida, NothingIsWrittenToTheDatabase) {
  addEntry("101", "5");
  // Takes the full stock of product 102, so a write-off would leave it at 0.
  addEntry("102", "10");
  // The form is destroyed before the stock is read, so a write made on closing would be noticed
  // too.
  form_.reset();
  const QList<QVariantList> stock =
      set_->queryRows(set_->branch(BranchId::Dorval), "select estoque_atual from produtos order by codigo");
  // Ordered by code: 5 for product 101 and 10 for product 102, the values inserted for the suite.
  EXPECT_EQ(stock, QList<QVariantList>({{5}, {10}}));
}

}  // namespace
}  // namespace mercalis::test
