// "Controle de Tabelas Promocionais": lists, items, the range boxes, search, sort and rights.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "data/TKestIBDatabase.h"
#include "fixtures/QtPrinters.h"
#include "fixtures/TestDatabaseSet.h"
#include "platform/grid/DataGrid.h"
#include "plugin/PluginState.h"
#include "plugin/SessionRights.h"
#include "screens/MainScreenSession.h"
#include "screens/promotions/DialogScript.h"
#include "screens/promotions/PromotionListSql.h"
#include "screens/promotions/PromotionRows.h"
#include "screens/promotions/TFrmPromocoes.h"

namespace mercalis::test {
namespace {

// Its first quantity is 2 and its prices are the defaults 10 to 13, which differ from those of the
// copies, so a test can tell which row a list item was taken from.
const ProductRow kReference{.codigo = 1000, .nome = "CORRENTE 428", .classe = "TRANSMISSAO", .quant = {2, 0, 0, 0}};

// The first quantity is the parameter because 0 there is what makes filing into most ranges fail.
// The other three and the prices 20 to 23 are fixed and all different, which exposes swapped
// columns.
ProductRow copyOf(int code, int quant1) {
  ProductRow row = kReference;
  row.codigo = code;
  row.referencia = kReference.codigo;
  row.quant = {quant1, 1, 2, 3};
  row.dorval = {20, 21, 22, 23};
  return row;
}

// The products are written once for the suite and must not be changed by a test. The list table is
// emptied and refilled before every test, so tests may change lists freely.
class PromotionLists : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    set_ = new TestDatabaseSet;
    insertProduct(*set_, BranchId::Dorval, kReference);
    insertProduct(*set_, BranchId::Dorval, {.codigo = 1001, .nome = "AMORTECEDOR", .classe = "SUSPENSAO"});
    insertProduct(*set_, BranchId::Dorval, {.codigo = 1002, .nome = "BAGAGEIRO", .classe = "ACESSORIOS"});
    // Range 8 gets no copy, the copy in range 7 has no first quantity, and 9999999 is the last
    // code of range 9.
    for (const ProductRow& copy : {copyOf(5000100, 5), copyOf(6000100, 3), copyOf(7000100, 0), copyOf(9999999, 0)})
      insertProduct(*set_, BranchId::Dorval, copy);
  }
  static void TearDownTestSuite() { delete set_; }

  void SetUp() override {
    // Tests add, clear and delete lists, so each one starts from an emptied table.
    execute(*set_, BranchId::Dorval, "Delete From Tabela");
    // A title row: it carries the code 1001000 and gives the list its name, but must not be shown
    // as an item.
    execute(*set_, BranchId::Dorval,
            "Insert Into Tabela (Promocao, Loja, Codigo) values ('OFERTAS', 'VENTOSA', 1001000)");
    // Written in descending order, so that showing 1001 first proves the sorting and not just the
    // order of insertion.
    for (int code : {1002, 1001}) {
      ProductRow row = code == 1001 ? ProductRow{.codigo = 1001, .nome = "AMORTECEDOR", .classe = "SUSPENSAO"}
                                    : ProductRow{.codigo = 1002, .nome = "BAGAGEIRO", .classe = "ACESSORIOS"};
      insertListItem(*set_, BranchId::Dorval, "OFERTAS", row);
    }
    // A list with a title row alone: it has to be offered but shows no items.
    execute(*set_, BranchId::Dorval, "Insert Into Tabela (Promocao, Loja, Codigo) values ('VAZIA', 'VENTOSA', 1001000)");
    // This list gets no title row, so its name comes from the item itself.
    insertListItem(*set_, BranchId::Dorval, "50000", copyOf(5000100, 5));
    SessionRights.grantAll();
    database_ = std::make_unique<TKestIBDatabase>(QStringLiteral("AIBZEL"));
    database_->setDatabaseName(set_->branch(BranchId::Dorval));
    database_->Params() = {"user_name=" + set_->user(), "password=" + set_->password()};
    database_->Open();
    screen_ = std::make_unique<TFrmPromocoes>(*database_);
    // Fills the list box and shows the first list, 50000, before the test begins.
    screen_->CarregarTabelas();
    screen_->show();
  }
  void TearDown() override {
    // The screen was built on a reference to the database, so it is destroyed first.
    screen_.reset();
    database_.reset();
  }

  QStringList listNames() const {
    QStringList names;
    for (int i = 0; i < screen_->eTabelas->count(); ++i) names << screen_->eTabelas->itemText(i);
    return names;
  }
  // Reads the codes in the order shown, addressing every record by its row, so the dataset's
  // current record doesn't have to move.
  QList<int> shownCodes() const {
    QList<int> codes;
    DataSet& items = screen_->Qry_Itens;
    for (int record = 0; record < items.RecordCount(); ++record)
      codes << int(items.FieldByName("Codigo").integerAt(items.rowAt(record)));
    return codes;
  }
  void choose(const QString& list) {
    screen_->eTabelas->setCurrentIndex(screen_->eTabelas->findText(list));
    // Qt sends activated for a user's choice and not for setCurrentIndex, so it is sent by hand;
    // the screen would otherwise go on showing the items of the previous list.
    emit screen_->eTabelas->activated(screen_->eTabelas->currentIndex());
  }
  QList<QVariantList> rows(const QString& sql) const { return set_->queryRows(set_->branch(BranchId::Dorval), sql); }
  // Selects the old text first so that typing replaces it, then presses Return, which is what
  // starts the lookup or the search.
  void enter(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
  }

  static TestDatabaseSet* set_;
  std::unique_ptr<TKestIBDatabase> database_;
  std::unique_ptr<TFrmPromocoes> screen_;
};
TestDatabaseSet* PromotionLists::set_ = nullptr;

TEST_F(PromotionLists, ListsLoadWithoutTheirTitleRows) {
  EXPECT_EQ(listNames(), (QStringList{"50000", "OFERTAS", "VAZIA"}));
  EXPECT_EQ(screen_->eTabelas->currentText(), "50000");
  // The first list is shown without any choice being made.
  EXPECT_EQ(shownCodes(), QList<int>{5000100});
  choose("OFERTAS");
  EXPECT_EQ(shownCodes(), (QList<int>{1001, 1002}));
  EXPECT_EQ(screen_->Grade->columnTitle(0), QString::fromUtf8("Código"));
  EXPECT_EQ(screen_->Grade->columnTitle(1), "Produto");
  // The stored 10 is shown with two decimals and a comma.
  EXPECT_EQ(screen_->Qry_Itens.FieldByName("Valor1").DisplayText(), "10,00");
  // Odd records on the face colour, even ones white.
  const QFont font = screen_->Grade->font();
  // Model row 0 is the first record, hence an odd one, and row 1 the second.
  EXPECT_EQ(screen_->Grade->cellParams(screen_->Grade->model()->index(0, 1), font, false).background,
            QApplication::palette().color(QPalette::Button));
  EXPECT_EQ(screen_->Grade->cellParams(screen_->Grade->model()->index(1, 1), font, false).background,
            QColor(Qt::white));
  // The last argument marks the cell as selected, and the selection colours win over those of the
  // row.
  const CellParams selected = screen_->Grade->cellParams(screen_->Grade->model()->index(1, 1), font, true);
  EXPECT_EQ(selected.background, QColor(Qt::blue));
  EXPECT_EQ(selected.fontColor, QColor(Qt::white));
  EXPECT_TRUE(screen_->AdvGlowButton3->isEnabled());
  choose("VAZIA");
  EXPECT_TRUE(shownCodes().isEmpty());
  EXPECT_FALSE(screen_->AdvGlowButton3->isEnabled()) << "Excluir Item with no item";
}

TEST_F(PromotionLists, NovoLimparAndExcluirTabela) {
  DialogScript script;
  script.answer(true, "VERAO-2026-X");  // 12 characters
  screen_->btNovo->click();
  EXPECT_EQ(script.texts().last(), QString::fromUtf8("Descrição não pode ser maior que 10 caractere"));
  script.boxes.clear();
  // A zero character and a tab inside the name are refused even though both names are short
  // enough.
  for (const QString& refused : {QStringLiteral("VER") + QChar(0) + QStringLiteral("AO"), QStringLiteral("VER\tAO")}) {
    script.answer(true, refused);
    screen_->btNovo->click();
    EXPECT_TRUE(script.texts().last().startsWith(QString::fromUtf8("O texto não pode conter"))) << script.texts().last().toStdString();
    script.boxes.clear();
  }
  // The three refusals so far must have left no row behind. The later name is in small letters and
  // wouldn't be matched here.
  EXPECT_EQ(rows("Select Count(*) From Tabela Where Promocao Starting With 'VER'"), (QList<QVariantList>{{0}}));
  script.answer(true, "verao");
  screen_->btNovo->click();
  EXPECT_EQ(script.boxes[0].caption, QString::fromUtf8("Descrição da Tabela"));
  EXPECT_EQ(script.boxes[0].text, QString::fromUtf8("Digite a Descrição da Tabela.  (Máximo 10 Caractere)"));
  EXPECT_EQ(script.boxes.back().text, QString::fromUtf8("Tabela Criada...."));
  // The name keeps the case in which it was typed, and the new list is chosen at once.
  EXPECT_EQ(screen_->eTabelas->currentText(), "verao");
  // The new list consists of its title row, with the store and the code 1001000.
  EXPECT_EQ(rows("Select Loja, Codigo From Tabela Where Promocao = 'verao'"),
            (QList<QVariantList>{{"VENTOSA", 1001000}}));

  // A name that is empty, blank or already a list's (in any case) is refused, and nothing is written.
  const QList<QVariantList> before = rows("Select Promocao, Codigo From Tabela Order By Promocao, Codigo");
  const struct {
    const char* typed;
    // The message quotes the name as it is stored, not as typed: VERAO is answered with verao, and
    // " Ofertas ", trimmed first, with OFERTAS.
    const char* answer;
  } refusals[] = {{"", "A descrição da tabela não pode ficar em branco"},
                  {"   ", "A descrição da tabela não pode ficar em branco"},
                  {"VERAO", "Já existe uma tabela com a descrição verao"},
                  {" Ofertas ", "Já existe uma tabela com a descrição OFERTAS"}};
  for (const auto& r : refusals) {
    SCOPED_TRACE(r.typed);
    script.boxes.clear();
    script.answer(true, QString::fromUtf8(r.typed));
    screen_->btNovo->click();
    // The prompt and the refusal: a refused name isn't asked for again.
    ASSERT_EQ(script.boxes.size(), 2u);
    EXPECT_EQ(script.boxes[1].kind, Dialogs::Kind::Information);
    EXPECT_EQ(script.boxes[1].text, QString::fromUtf8(r.answer));
  }
  EXPECT_EQ(rows("Select Promocao, Codigo From Tabela Order By Promocao, Codigo"), before);
  EXPECT_EQ(listNames(), (QStringList{"50000", "OFERTAS", "VAZIA", "verao"}));

  // Limpar leaves a title row with the name upper-cased.
  script.boxes.clear();
  // No answer is queued, so the script confirms with Yes.
  screen_->btLimpar->click();
  EXPECT_EQ(script.texts(), QStringList{"Confirma Limpar Tabela?"});
  // The row left after clearing has no code at all, unlike the 1001000 of a list made with Novo.
  EXPECT_EQ(rows("Select Promocao, Codigo From Tabela Where Upper(Promocao) = 'VERAO'"),
            (QList<QVariantList>{{"VERAO", QVariant()}}));
  EXPECT_EQ(screen_->eTabelas->currentText(), "VERAO");
  EXPECT_TRUE(shownCodes().isEmpty());

  // The fixed lists are refused, the others go on Yes only.
  for (QPushButton* button : {screen_->btExcluir, screen_->btLimpar}) {
    choose("50000");
    // Cleared for each button, so the text checked after the loop is the one from btLimpar, the
    // last of the two.
    script.boxes.clear();
    button->click();
    // A single information box: the refusal comes in place of the confirmation.
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].kind, Dialogs::Kind::Information);
    EXPECT_EQ(rows("Select Codigo From Tabela Where Promocao = '50000'").size(), 1);
  }
  EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8("Essa tabela não pode ser limpa")});
  choose("OFERTAS");
  script.boxes.clear();
  // One refusal is queued for the first click. On the second the script is used up and answers
  // Yes.
  script.answer(false);
  screen_->btExcluir->click();
  EXPECT_EQ(script.texts(), QStringList{"Confirma excluir a tabela OFERTAS"});
  // The title row and the two items are all still there.
  EXPECT_EQ(rows("Select Codigo From Tabela Where Promocao = 'OFERTAS'").size(), 3);
  screen_->btExcluir->click();
  EXPECT_TRUE(rows("Select Codigo From Tabela Where Promocao = 'OFERTAS'").isEmpty());
  EXPECT_EQ(listNames(), (QStringList{"50000", "VAZIA", "VERAO"}));
  // With its list gone, the screen goes back to the first one left.
  EXPECT_EQ(screen_->eTabelas->currentText(), "50000");
}

TEST_F(PromotionLists, InserirItemAsksUntilCancelledAndExcluirItemConfirms) {
  choose("OFERTAS");
  DialogScript script;
  // Two texts that aren't numbers, an unknown code, one already in the list, and one that can be
  // added. One click on Inserir takes them all, asking again after each.
  for (const char* typed : {"abc", "1000 or 1=1", "999", "1001", "1000"}) script.answer(true, typed);
  screen_->btInserir->click();
  // Each bad entry gives a prompt and a message. The accepted 1000 gives no message, and the sixth
  // prompt is cancelled because the script is used up.
  EXPECT_EQ(script.texts(),
            (QStringList{QString::fromUtf8("Digite a Código do Produto...."), QString::fromUtf8("Código inválido..."),
                         QString::fromUtf8("Digite a Código do Produto...."), QString::fromUtf8("Código inválido..."),
                         QString::fromUtf8("Digite a Código do Produto...."), QString::fromUtf8("Produto não encontrado"),
                         QString::fromUtf8("Digite a Código do Produto...."),
                         QString::fromUtf8("Código já cadastrado na lista"),
                         QString::fromUtf8("Digite a Código do Produto...."),
                         QString::fromUtf8("Digite a Código do Produto....")}));
  EXPECT_EQ(script.boxes[1].kind, Dialogs::Kind::Error);
  EXPECT_EQ(shownCodes(), (QList<int>{1000, 1001, 1002}));
  // The item takes its class, name, family, prices and first quantity from the product row, and
  // its store is VENTOSA.
  EXPECT_EQ(rows("Select Classe, Nome, Filo, CodRef, Valor1, Valor4, Quant1, Loja From Tabela Where Promocao = "
                 "'OFERTAS' and Codigo = 1000"),
            (QList<QVariantList>{{"TRANSMISSAO", "CORRENTE 428", "M", 1000, 10.0, 13.0, 2, "VENTOSA"}}));

  script.boxes.clear();
  // The button deletes the current record, so the cursor is put on it first.
  screen_->Qry_Itens.Locate("Codigo", 1001);
  script.answer(false);
  screen_->AdvGlowButton3->click();
  EXPECT_EQ(script.texts(), QStringList{"Confirma excluir o produto 1001\nda Tabela OFERTAS"});
  EXPECT_EQ(shownCodes(), (QList<int>{1000, 1001, 1002}));
  // The refusal has been used up, so this click is confirmed.
  screen_->AdvGlowButton3->click();
  EXPECT_EQ(shownCodes(), (QList<int>{1000, 1002}));
}

TEST_F(PromotionLists, RangeBoxesShowAndFileTheCopies) {
  insertListItem(*set_, BranchId::Dorval, "OFERTAS", copyOf(6000100, 3), "OUTRA");  // not the store's: unticked
  DialogScript script;
  // Return puts the codes of the product's copies on the range boxes and ticks those filed for the
  // store in the range's own list.
  enter(screen_->eInserir, "1000");
  EXPECT_EQ(screen_->e50->text(), "5000100");
  EXPECT_TRUE(screen_->e50->isChecked());
  EXPECT_EQ(screen_->e60->text(), "6000100");
  EXPECT_FALSE(screen_->e60->isChecked());
  EXPECT_EQ(screen_->e70->text(), "7000100");
  // Without a copy in the range, the box keeps the range's name.
  EXPECT_EQ(screen_->e80->text(), "80.000");
  EXPECT_EQ(screen_->e90->text(), "9999999");
  EXPECT_TRUE(script.boxes.empty());
  // Three rows of OFERTAS, one of VAZIA, one of 50000 and the one added above make six.
  EXPECT_EQ(rows("Select Count(*) From Tabela")[0][0].toInt(), 6) << "showing files nothing";

  // No quantity in 70.000: refused, nothing written; 90.000 needs none.
  QTest::mouseClick(screen_->e70, Qt::LeftButton);
  EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8("Quantidades não cadastradas... Favor cadastrar\nProcesso abortado!")});
  EXPECT_FALSE(screen_->e70->isChecked());
  EXPECT_TRUE(rows("Select Codigo From Tabela Where Codigo = 7000100").isEmpty());
  // This copy has a first quantity of 0 as well, and range 9 still takes it.
  QTest::mouseClick(screen_->e90, Qt::LeftButton);
  // The price 21 and the quantity 3 are the copy's own, while CodRef names the reference product.
  EXPECT_EQ(rows("Select Promocao, Loja, CodRef, Valor2, Quant4 From Tabela Where Codigo = 9999999"),
            (QList<QVariantList>{{"90000", "VENTOSA", 1000, 21.0, 3}}));
  // Filing takes the copy out of the other list.
  QTest::mouseClick(screen_->e60, Qt::LeftButton);
  EXPECT_EQ(rows("Select Promocao From Tabela Where Codigo = 6000100"), (QList<QVariantList>{{"60000"}}));
  // Unticking removes the store's row.
  QTest::mouseClick(screen_->e50, Qt::LeftButton);
  EXPECT_TRUE(rows("Select Codigo From Tabela Where Codigo = 5000100").isEmpty());
  EXPECT_TRUE(shownCodes().isEmpty()) << "the shown list follows";
  // A range without a copy only says so.
  script.boxes.clear();
  QTest::mouseClick(screen_->e80, Qt::LeftButton);
  EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8("O produto não tem cópia promocional na faixa 80.000")});
  EXPECT_FALSE(screen_->e80->isChecked());
  // An unknown product.
  script.boxes.clear();
  enter(screen_->eInserir, "4242");
  EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8("Produto não encontrado")});
  EXPECT_EQ(screen_->e90->text(), "9999999") << "the captions stay until the next product";
}

TEST_F(PromotionLists, SearchSortAndRights) {
  choose("OFERTAS");
  // The screen doesn't fill the search fields itself; the main screen does so when it opens it.
  // Here they are added by hand, and index 4 is Nome.
  screen_->cCampos->addItems({"Promoção", "Titulo", "Código", "Classe", "Nome"});
  screen_->cCampos->setCurrentIndex(4);
  // The start of a name is enough to find BAGAGEIRO, the second item of the shown list.
  enter(screen_->eValor, "BAG");
  EXPECT_EQ(screen_->Qry_Itens.FieldByName("Codigo").AsInteger(), 1002);
  // Esc normally rejects a dialog, so the field has to keep the key to itself.
  QTest::keyClick(screen_->eValor, Qt::Key_Escape);
  EXPECT_EQ(screen_->eValor->text(), "");
  EXPECT_TRUE(screen_->isVisible()) << "Esc in eValor only clears it";

  // The first click on a title sorts upward, the second on the same title downward.
  emit screen_->Grade->titleClicked(1, "Nome");
  EXPECT_EQ(shownCodes(), (QList<int>{1001, 1002}));
  emit screen_->Grade->titleClicked(1, "Nome");
  EXPECT_EQ(shownCodes(), (QList<int>{1002, 1001}));

  SessionRights.clear();
  // A second screen is built after the rights are taken away, so that its buttons are set up
  // without them.
  TFrmPromocoes limited(*database_);
  limited.CarregarTabelas();
  for (QPushButton* button : {limited.btNovo, limited.btInserir, limited.AdvGlowButton3, limited.btExcluir,
                              limited.btPromocoes})
    EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
  // Limpar isn't tied to any of the rights.
  EXPECT_TRUE(limited.btLimpar->isEnabled());
  SessionRights.grantAll();
}

// In web-server mode the search asks for the matching items of every list; the statement runs
// here on the database itself, through the same query.
TEST_F(PromotionLists, TheWebModeSearchReloadsTheMatchingItemsOfEveryList) {
  // A second list with the same product, while the screen shows a third, so that finding both
  // proves the search isn't held to the list on show.
  insertListItem(*set_, BranchId::Dorval, "VAZIA", {.codigo = 1001, .nome = "AMORTECEDOR", .classe = "SUSPENSAO"});
  choose("50000");
  screen_->cCampos->addItems({"Promoção", "Titulo", "Código", "Classe", "Nome"});
  screen_->cCampos->setCurrentIndex(4);
  // A global switch, so it is on for this one search and off again before the checks, which may
  // end the test.
  PluginState.WebMode = true;
  enter(screen_->eValor, "AMOR");
  PluginState.WebMode = false;
  EXPECT_EQ(screen_->Qry_Itens.SQL().Text().trimmed(),
            "Select Promocao, Titulo, Codigo, Classe, Nome, Filo, CodRef, Valor1, Valor2, Valor3, Valor4, Quant1, "
            "Quant2, Quant3, Quant4 From Tabela Where Nome Like 'AMOR%' Order By Nome");
  QStringList lists;
  for (int record = 0; record < screen_->Qry_Itens.RecordCount(); ++record)
    lists << screen_->Qry_Itens.FieldByName("Promocao").stringAt(screen_->Qry_Itens.rowAt(record));
  // The statement orders by name alone, and as both names are equal their order is not fixed.
  lists.sort();
  EXPECT_EQ(lists, (QStringList{"OFERTAS", "VAZIA"}));
  // The display format must survive the change of statement.
  EXPECT_EQ(screen_->Qry_Itens.FieldByName("Valor1").DisplayText(), "10,00");
}

TEST(PromotionListSql, TextsAndCodes) {
  // A quote inside the name is doubled, so it stays part of the text and doesn't end it.
  EXPECT_EQ(listItemsSql("O'BRIEN"), " Select * From Tabela Where Promocao = 'O''BRIEN' Order By Codigo");
  EXPECT_EQ(listSearchSql("Nome", "D'AV"),
            "Select Promocao, Titulo, Codigo, Classe, Nome, Filo, CodRef, Valor1, Valor2, Valor3, Valor4, Quant1, "
            "Quant2, Quant3, Quant4 From Tabela Where Nome Like 'D''AV%' Order By Nome");
  // A field name can't be quoted like a value, so one that isn't a plain column name is refused
  // with an exception.
  EXPECT_THROW(listSearchSql("Nome; drop table", "x"), std::exception);
  EXPECT_EQ(titleRowSql("verao"), "Insert Into Tabela (Promocao) Values ('VERAO')");
  struct Case { const char* text; std::optional<int> code; };
  // Blanks around a number are accepted, but anything else beside it makes the whole text invalid.
  // The last case is all digits and too large for an int, so it also gives no code.
  for (const Case& c : {Case{"1000", 1000}, Case{" 42 ", 42}, Case{"", std::nullopt}, Case{"12a", std::nullopt},
                        Case{"1 or 1=1", std::nullopt}, Case{"99999999999", std::nullopt}})
    EXPECT_EQ(parseProductCode(c.text), c.code) << c.text;
  // Quantities are asked for up to 8999999 and no longer from 9000000, and a first quantity of 1
  // already meets the demand.
  EXPECT_TRUE(needsQuantities(8999999, 0));
  EXPECT_FALSE(needsQuantities(9000000, 0));
  EXPECT_FALSE(needsQuantities(5000000, 1));
}

TEST(PromotionListsCommand, TabelasOpensTheListsWithTheSearchFields) {
  TestDatabaseSet set;
  execute(set, BranchId::Dorval, "Insert Into Tabela (Promocao, Loja, Codigo) values ('OFERTAS', 'VENTOSA', 1001000)");
  MainScreenSession session(set.branch(BranchId::Dorval), "SYSDBA");
  ASSERT_NE(session.screen, nullptr);
  QStringList fields, lists;
  // Queued before the click, because the click blocks while the screen is open. The handler then
  // runs in the screen's own event loop, reads the fields and closes it.
  QTimer::singleShot(0, [&] {
    auto* screen = qobject_cast<TFrmPromocoes*>(QApplication::activeModalWidget());
    if (!screen) return;
    for (int i = 0; i < screen->cCampos->count(); ++i) fields << screen->cCampos->itemText(i);
    lists << screen->eTabelas->currentText() << screen->cCampos->currentText();
    screen->reject();
  });
  session.screen->btProm->click();
  // The main screen offers the columns of the list items in this order, and the first of them is
  // preselected.
  EXPECT_EQ(fields, (QStringList{QString::fromUtf8("Promoção"), "Titulo", QString::fromUtf8("Código"), "Classe",
                                 "Nome", "Filo", "CodRef", "Valor1", "Valor2", "Valor3", "Valor4", "Quant1", "Quant2",
                                 "Quant3", "Quant4"}));
  EXPECT_EQ(lists, (QStringList{"OFERTAS", QString::fromUtf8("Promoção")}));
}

}  // namespace
}  // namespace mercalis::test
