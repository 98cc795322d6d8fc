// The new-product screen driven as a user would, on a real database set.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <memory>

#include "fixtures/QtPrinters.h"
#include "platform/widgets/NumberEdit.h"
#include "screens/registration/RegistrationTestSupport.h"
#include "screens/registration/TFrmNovo.h"
#include "screens/registration/TaxSets.h"

namespace mercalis::test {
namespace {

using B = BranchId;

// The fixed values serve the import test: commission 4.5 is shown as 4,50, weight 1.25 as 1,250
// and expense 33.9 as 33,00. The code is also put into tipo, so a test can tell from that field
// which product was read.
void insertProduct(const TestDatabaseSet& set, B branch, int code, int reference, const QString& nome = "PECA") {
  execute(set, branch,
          QStringLiteral("insert into produtos (codigo, codigo_referencia, nome, tipo, classe, fabricante, unidade, "
                         "filo, comissao, ncm, cest, embalagem, estoque_minimo, estoque_maximo, peso, despesa, "
                         "origem_produto) values (%1, %2, '%3', 'TIPO %1', 'CLASSE', 'FAB', 'PC', 'M', 4.5, "
                         "'87141000', '0100100', 6, 2, 9, 1.25, 33.9, 2)")
              .arg(code)
              .arg(reference)
              .arg(nome));
}

// Every range seeded at the head office, so that "3" typed before "Novo" gives 3,100,000.
void seedForSave(const TestDatabaseSet& set) {
  // Each product is its own reference, so none belongs to the family saved later. The next codes
  // are one above these: 3100000, 5000101, 6000101, 7000101, 8000101 and 9000101.
  for (int code : {3099999, 5000100, 6000100, 7000100, 8000100, 9000100}) insertProduct(set, B::Dorval, code, code);
}

class NewProductScreen : public ::testing::Test {
 protected:
  // The login comes first and the fields are cleared before the window appears. Showing it active
  // matters because the tests check keyboard focus, which an inactive window does not get.
  void open(const TestDatabaseSet& set) {
    screen = std::make_unique<TFrmNovo>();
    giveLogin(screen->IBDados, set, B::Dorval);  // as the main screen hands it over
    screen->LimparCampos();
    showActive(*screen);
  }

  // The order is fixed: the product's own code, then the copies from 50 to 90. A text that is not
  // a number converts to 0, the same value a range without a code shows.
  std::vector<qint64> shownCodes() const {
    std::vector<qint64> codes;
    for (NumberEdit* field : {screen->eCodigo, screen->e50, screen->e60, screen->e70, screen->e80, screen->e90})
      codes.push_back(field->text().toLongLong());
    return codes;
  }
  // Sends real key events, so the edit's own filters and handlers run as they do for a user. An
  // empty text sends no key and leaves the old content in place; to empty a field the tests call
  // clear() instead.
  void typeInto(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }
  // The tax fields are reached by object name. A misspelt name gives a null pointer, which the
  // callers use without a check.
  QLineEdit* field(const QString& name) { return screen->findChild<QLineEdit*>(name); }

  void typeProduct() {
    typeInto(screen->eNome, "CORRENTE 428H");
    // Lower case with blanks on both sides, yet the VOLSPAR addition to the commission must still
    // apply, so the maker is matched without regard to case or outer blanks.
    typeInto(screen->eFabricante, " volspar ");
    typeInto(screen->eClasse, "TRANSMISSAO");
    typeInto(screen->eTipo, "CG 125");
    typeInto(screen->eCor, "PRT");
    typeInto(screen->eUnidade, "PC");
    typeInto(screen->eFilo, "M");
    typeInto(screen->eComissao, "5,00");
    typeInto(screen->eNCM, "87141000");
    typeInto(screen->eCest, "0100100");
    typeInto(screen->eDespesas, "12,75");
    // Each tax value goes into the set of one branch only. A value saved into the wrong database,
    // or a set shared by two, therefore shows up in expectSavedIn.
    typeInto(field("Dorval_CSTICMS"), "00");
    typeInto(field("Dorval_CFOP_Dentro"), "5102");
    typeInto(field("Quiramca_CSTICMS"), "60");
    typeInto(field("Termiola_CSTPISCOFINS"), "04");
    typeInto(field("Lumares_CSTIPI"), "50");
    typeInto(field("VP_ST"), "18");
  }
  void pressF5() { QTest::keyClick(screen->eNome, Qt::Key_F5); }

  // The six rows and their cost records of the product allocated as 3,100,000 in one database.
  void expectSavedIn(const TestDatabaseSet& set, B branch, const std::vector<qint64>& codes) {
    SCOPED_TRACE(branchOf(branch).Name.toStdString());
    // The reference product carries its own code as reference, so it comes back with its five
    // copies; sorted by code, row i matches position i of shownCodes().
    const auto rows = set.queryRows(set.branch(branch),
                                    "select codigo, codigo_referencia, cd, cst_icms, cst_pis, cst_cofins, comissao, "
                                    "despesa, icms_st, cfop_dentro_uf, cst_ipi, nome, fabricante "
                                    "from produtos where codigo_referencia = 3100000 order by codigo");
    ASSERT_EQ(rows.size(), 6);
    const TaxSetBranch& tax = taxSetOf(branch);
    for (int i = 0; i < 6; ++i) {
      const QVariantList& row = rows[i];
      EXPECT_EQ(row[0].toLongLong(), codes[size_t(i)]);
      EXPECT_EQ(row[2].toString(), branch == B::Dorval ? QString("COMERCIAL") : branchOf(branch).Code);
      EXPECT_EQ(row[3].toString(), branch == B::Dorval ? "00" : branch == B::Quiramca ? "60" : "");
      EXPECT_TRUE(row[3].isValid()) << "an empty CST is stored as an empty text";
      const QString pisCofins = branch == B::Termiola ? "04" : "";
      EXPECT_EQ(row[4].toString(), pisCofins);
      // One field on the screen, the PIS/COFINS CST, fills both columns, so TERMIOLA has 04 in
      // each.
      EXPECT_EQ(row[5].toString(), pisCofins);
      // By position: the product itself 5, 50.000 gives 1, 60.000 and 70.000 give 3, 80.000 and
      // 90.000 give 5. With the addition of 1 the stored commissions are 6, 2, 4, 4, 6 and 6.
      const double rule = i == 0 ? 5 : i == 1 ? 1 : i <= 3 ? 3 : 5;
      EXPECT_DOUBLE_EQ(row[6].toDouble(), rule + 1) << "the rule plus the VOLSPAR addition, code " << codes[size_t(i)];
      EXPECT_DOUBLE_EQ(row[7].toDouble(), 12) << "the whole part of 12,75";
      EXPECT_DOUBLE_EQ(row[8].toDouble(), tax.branch == B::VeloPonto ? 18 : 0);
      // A CFOP left empty is read back as 0, unlike an empty CST, which must be stored as a text.
      EXPECT_EQ(row[9].toInt(), branch == B::Dorval ? 5102 : 0);
      EXPECT_EQ(row[10].toString(), branch == B::Lumares ? "50" : "");
      EXPECT_EQ(row[11].toString(), "CORRENTE 428H");
    }
    // The join counts cost rows by way of their products: six means one for each code, dated by
    // the database's own current date.
    EXPECT_EQ(countOf(set, branch,
                      "select count(*) from calculo c join produtos p on p.codigo = c.codigo "
                      "where p.codigo_referencia = 3100000 and c.loja = 'VENTOSA' and c.lancado = 'SIM' "
                      "and c.data = current_date"),
              6);
  }

  // Needs seedForSave() to have run, or other codes come out. The assertion ends only this helper,
  // not the calling test, which then goes on with whatever codes are shown.
  void allocateFor3100000() {
    typeInto(screen->eCodigo, "3");
    screen->AdvGlowButton2->click();
    ASSERT_EQ(shownCodes(), (std::vector<qint64>{3100000, 5000101, 6000101, 7000101, 8000101, 9000101}));
  }

  void fullSave(const TestDatabaseSet& set) {
    seedForSave(set);
    open(set);
    allocateFor3100000();
    typeProduct();
    EXPECT_FALSE(screen->btGravar->isEnabled());
    screen->Pages1->setCurrentIndex(3);
    screen->Pages2->setCurrentIndex(7);
    field("VP_ST")->setFocus();
    QTest::keyClick(field("VP_ST"), Qt::Key_Tab);  // leaving VP_ST releases the save
    EXPECT_TRUE(screen->btGravar->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), screen->btGravar);
    const std::vector<qint64> codes = shownCodes();
    PaintedTexts status(screen->Label1);
    QTest::mouseClick(screen->btGravar, Qt::LeftButton);
    ASSERT_EQ(boxes.texts(), QStringList{"Dados gravado...."});
    status.texts.removeAll(QString());  // the empty label painted with the pressed button
    // The head office first, then the branches at once, each named until it is written.
    ASSERT_GE(status.texts.size(), 2);
    EXPECT_EQ(status.texts[0], "Gravando produto na loja DORVAL") << "the database being written is named while it is written";
    EXPECT_EQ(status.texts[1], QString::fromUtf8("Gravando produto nas lojas QUIRAMÇA, TERMIOLA, ORBELHA NOVA, FUNTÁ, LUMARES, "
                                                 "VELO PONTO"));
    for (B branch : operationOrder(BranchOperation::NewProductInsertion)) expectSavedIn(set, branch, codes);

    // Reset: every field but the VELO PONTO set, and the save waits for VP_ST again.
    EXPECT_EQ(shownCodes(), (std::vector<qint64>{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(screen->eNome->text(), "");
    EXPECT_EQ(screen->eComissao->text(), "0,00");
    EXPECT_EQ(field("Dorval_CSTICMS")->text(), "");
    EXPECT_EQ(field("Lumares_CSTIPI")->text(), "");
    EXPECT_EQ(field("VP_ST")->text(), "18");
    EXPECT_FALSE(screen->btGravar->isEnabled());
    EXPECT_EQ(screen->IBDados.DatabaseName(), set.branch(B::VeloPonto));
    EXPECT_EQ(QApplication::focusWidget(), screen->eCodigo);

    screen->AdvGlowButton1->click();  // no codes until the next "Novo"
    EXPECT_EQ(boxes.texts().last(), "Clique no botão OK primeiro");
  }

  RecordedBoxes boxes;
  std::unique_ptr<TFrmNovo> screen;
};

TEST_F(NewProductScreen, ShowsItsPagesAndFields) {
  TestDatabaseSet set;
  open(set);
  EXPECT_EQ(screen->windowTitle(), "Cadastrar Produto");
  QStringList pages, subPages;
  for (int i = 0; i < screen->Pages1->count(); ++i) pages << screen->Pages1->tabText(i);
  for (int i = 0; i < screen->Pages2->count(); ++i) subPages << screen->Pages2->tabText(i);
  EXPECT_EQ(pages, (QStringList{"Cadastro", "Dados Complementares", "Origem do Produto", "Fiscal"}));
  EXPECT_EQ(subPages, (QStringList{"CST ICMS", "CFOP", "CST PIS/COFINS", "PIS/COFINS", "ICMS", "CST IPI", "IPI",
                                   "Substituição Tributária"}));
  EXPECT_EQ(screen->eCodigo->text(), "0");
  // The copy codes come from the allocation and cannot be typed; eCodigo alone is open, because
  // its first digit picks the range.
  EXPECT_TRUE(screen->e50->isReadOnly());
  EXPECT_FALSE(screen->eCodigo->isReadOnly());
  EXPECT_EQ(screen->eNome->maxLength(), 30);
  EXPECT_EQ(screen->eClasse->maxLength(), 40);
  EXPECT_EQ(screen->ePeso->text(), "0,000");
  EXPECT_EQ(field("VP_ST")->text(), "0") << "the VELO PONTO set shows its initial texts";
  EXPECT_TRUE(field("Orbelha_PIS")->isReadOnly());
  EXPECT_FALSE(field("Orbelha_CSTICMS")->isReadOnly());
  EXPECT_FALSE(screen->btGravar->isEnabled());

  // A click on the origin group shows the fiscal page at its first sub-page.
  QTest::mouseClick(screen->findChild<QWidget*>("eOrigemProduto3"), Qt::LeftButton);
  // One click moves both page controls and the focus: Fiscal is page 3 and CST ICMS its sub-page
  // 0.
  EXPECT_EQ(screen->Pages1->currentIndex(), 3);
  EXPECT_EQ(screen->Pages2->currentIndex(), 0);
  EXPECT_EQ(QApplication::focusWidget(), field("Dorval_CSTICMS"));

  // The key is sent to an edit and still closes the window, so Esc works wherever the focus
  // happens to be.
  QTest::keyClick(screen->eNome, Qt::Key_Escape);
  EXPECT_FALSE(screen->isVisible());
}

TEST_F(NewProductScreen, NovoProposesOneMoreThanTheHighestCodeOfEachRangeInAnyDatabase) {
  TestDatabaseSet set;
  // The leading digit is the range. 9999999 has no successor with seven digits, so it does not
  // count and range 9 takes its code from 9000004 at VELO PONTO, giving 9000005. Nothing is seeded
  // in range 7, which stays at 0.
  for (int code : {1000005, 5000010, 6000003, 8000001, 9999999}) insertProduct(set, B::Dorval, code, code);
  insertProduct(set, B::Quiramca, 1000009, 1000009);  // held by a branch only
  insertProduct(set, B::VeloPonto, 9000004, 9000004);
  insertProduct(set, B::Termiola, 3000100, 3000100);
  insertProduct(set, B::Funta, 4000007, 4000007);
  // 5999999 plus one is 6000000, which leaves range 5 and loses to 6000004 in range 6. So range 5
  // still gives 5000011, from 5000010 at the head office.
  insertProduct(set, B::Lumares, 5999999, 5999999);   // its successor competes in range 6
  open(set);

  PaintedTexts painted(screen->Label1);  // the progress texts, painted while each database is asked

  // The typed text decides only the first code. "0" falls to range 1 and gives 1000010, "3" gives
  // 3000101, and "41" counts by its first digit and gives 4000008; the other five codes are the
  // same each time.
  struct Case { const char* typed; std::vector<qint64> codes; };
  const Case cases[] = {
      {"0", {1000010, 5000011, 6000004, 0, 8000002, 9000005}},
      {"3", {3000101, 5000011, 6000004, 0, 8000002, 9000005}},
      {"41", {4000008, 5000011, 6000004, 0, 8000002, 9000005}},
  };
  for (const Case& c : cases) {
    typeInto(screen->eCodigo, c.typed);
    // Cleared on each pass, so the list compared after the loop holds the texts of the last
    // allocation alone.
    painted.texts.clear();
    screen->AdvGlowButton2->click();
    EXPECT_EQ(shownCodes(), c.codes) << c.typed;
  }
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_EQ(painted.texts, (QStringList{"Aguarde... Localizando Códigos", "Localizando dados na loja DORVAL",
                                  "Localizando dados na loja VELOPONTO", "Localizando dados na loja RIBALTA",
                                  "Localizando dados na loja QUIRAMÇA", "Localizando dados na loja TERMIOLA",
                                  "Localizando dados na loja ORBELHA NOVA", "Localizando dados na loja FUNTÁLIA"}));
  EXPECT_EQ(screen->Label1->text(), "");
  // The allocation does not return to the head office but stays on the database asked last. The
  // import test depends on this.
  EXPECT_EQ(screen->IBDados.DatabaseName(), set.branch(B::Funta));
  EXPECT_EQ(QApplication::focusWidget(), screen->eNome);
  EXPECT_EQ(screen->Pages1->currentIndex(), 0);
}

TEST_F(NewProductScreen, AnAllocationThatFailsLeavesTheCodesAsTheyWere) {
  TestDatabaseSet set;
  open(set);
  const QString termiola = set.branch(B::Termiola);
  ASSERT_TRUE(QFile::rename(termiola, termiola + ".away"));
  screen->eNome->setFocus();
  typeInto(screen->eCodigo, "1234");
  screen->AdvGlowButton2->click();
  ASSERT_TRUE(QFile::rename(termiola + ".away", termiola));
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].kind, Dialogs::Kind::Error);
  // The branch by its name, nothing written, what to do; the engine's text for support.
  EXPECT_EQ(boxes.boxes[0].text.toStdString(),
            "Não foi possível consultar os códigos na loja TERMIOLA: o banco de dados dessa loja não foi encontrado no "
            "servidor.\nNada foi gravado. Peça ao suporte que confira o banco de dados dessa loja no servidor e tente "
            "de novo.");
  EXPECT_TRUE(boxes.boxes[0].details.contains(termiola)) << boxes.boxes[0].details.toStdString();
  EXPECT_EQ(shownCodes(), (std::vector<qint64>{1234, 0, 0, 0, 0, 0}));
  EXPECT_EQ(screen->Label1->text(), "Localizando dados na loja TERMIOLA");
  EXPECT_EQ(QApplication::focusWidget(), screen->eCodigo) << "the focus stays";
}

TEST_F(NewProductScreen, InvalidInputIsListedAndNothingIsWritten) {
  TestDatabaseSet set;
  seedForSave(set);
  // An empty range gets the code 0, and that 0 is what brings "Código inválido" into the list,
  // although the other five codes are good.
  execute(set, B::Dorval, "delete from produtos where codigo = 7000100");  // range 7 empty everywhere
  open(set);
  typeInto(screen->eCodigo, "3");
  screen->AdvGlowButton2->click();
  typeProduct();
  screen->eNome->clear();
  screen->eTipo->clear();
  pressF5();
  ASSERT_EQ(boxes.boxes.size(), 1u);
  // All the faults come in one box, each ended by a carriage return, instead of stopping at the
  // first.
  EXPECT_EQ(boxes.boxes[0].text,
            "ERROS: \rCódigo inválido...\rNome do produto inválido\rTipo do produto inválido\r");
  // Six products were seeded and one deleted, so five means that the refused save added nothing.
  EXPECT_EQ(countOf(set, B::Dorval, "select count(*) from produtos"), 5);
  EXPECT_EQ(screen->e70->text(), "0");
  EXPECT_EQ(screen->eFabricante->text(), " volspar ") << "the fields keep their values";
}

TEST_F(NewProductScreen, SavesTheSixCodesIntoTheSevenDatabasesWithEachBranchsTaxSet) {
  TestDatabaseSet set;
  fullSave(set);
}

TEST_F(NewProductScreen, SavesOverTheServer) {
  MERCALIS_SKIP_WITHOUT_TEST_SERVER();
  TestDatabaseSet set({.server = true});
  fullSave(set);
}

TEST_F(NewProductScreen, ASaveThatFailedHalfWayIsContinuedByTheNextSave) {
  TestDatabaseSet set;
  seedForSave(set);
  open(set);
  allocateFor3100000();
  typeProduct();
  const std::vector<qint64> codes = shownCodes();
  insertProduct(set, B::OrbelhaNova, 6000101, 6000101, "OUTRO");  // another workstation took the code there

  pressF5();  // F5 saves while "Gravar (F5)" is still disabled
  ASSERT_EQ(boxes.boxes.size(), 1u);
  const QString failure = boxes.boxes[0].text;
  EXPECT_EQ(boxes.boxes[0].kind, Dialogs::Kind::Error);
  EXPECT_TRUE(failure.startsWith(QStringLiteral("Gravado em: DORVAL, QUIRAMÇA, TERMIOLA, FUNTÁ, LUMARES, VELO PONTO.")))
      << failure.toStdString();
  // The engine's refusal in the clerk's words; its own text, naming the key, in the record.
  EXPECT_TRUE(failure.contains(QStringLiteral("Não gravado em:\n  ORBELHA NOVA: o código 6000101 já existe nessa loja.\n")))
      << failure.toStdString();
  EXPECT_TRUE(set.queryValue(set.support(), "select mensagem from pendencias_filiais_lojas where loja = 'ORBELHA NOVA'")
                  .toString()
                  .contains("PK_PRODUTOS"));
  EXPECT_EQ(shownCodes(), codes) << "nothing is reset";
  EXPECT_EQ(countOf(set, B::OrbelhaNova, "select count(*) from produtos where codigo_referencia = 3100000"), 0)
      << "the database that refused one row holds none of the product";
  EXPECT_EQ(countOf(set, B::Funta, "select count(*) from produtos"), 6) << "the others went on";

  // Saved again, the databases left take the product as it was first sent: the ones written hold
  // those rows already, and a field changed since is said to go through the product's edit.
  typeInto(screen->eTipo, "CG 150");
  execute(set, B::OrbelhaNova, "delete from produtos where codigo = 6000101");
  pressF5();
  ASSERT_EQ(boxes.boxes.size(), 3u);
  EXPECT_TRUE(boxes.boxes[1].text.startsWith(QString::fromUtf8("Os campos mudaram desde o primeiro envio"))) << boxes.boxes[1].text.toStdString();
  EXPECT_EQ(boxes.boxes[2].text, QString::fromUtf8("A alteração pendente foi completada: gravado em todas as lojas.\nDados gravado...."));
  for (B branch : operationOrder(BranchOperation::NewProductInsertion)) expectSavedIn(set, branch, codes);
  for (B branch : operationOrder(BranchOperation::NewProductInsertion)) {
    EXPECT_EQ(countOf(set, branch, "select count(*) from calculo"), 6) << branchOf(branch).Name.toStdString();
    EXPECT_EQ(countOf(set, branch, "select count(*) from produtos where codigo_referencia = 3100000 and tipo = 'CG 125'"), 6)
        << branchOf(branch).Name.toStdString();
    EXPECT_EQ(countOf(set, branch, "select count(*) from operacoes_aplicadas"), 1) << branchOf(branch).Name.toStdString();
  }
}

TEST_F(NewProductScreen, ImportTakesAProductsDataByCodeOrItsFamilysCodesByReference) {
  TestDatabaseSet set;
  seedForSave(set);
  insertProduct(set, B::Funta, 1500000, 1500000, "AMORTECEDOR");  // found in the connected database
  open(set);

  // No allocation has been made yet, so the import is refused before it asks for a code.
  screen->AdvGlowButton1->click();
  EXPECT_EQ(boxes.texts(), QStringList{"Clique no botão OK primeiro"});

  allocateFor3100000();
  const std::vector<qint64> allocated = shownCodes();
  // Inserted after the allocation on purpose: 5400000, for one, would otherwise have moved the
  // proposed code of range 5 to 5400001.
  for (int code : {1400000, 5400000, 9999999}) insertProduct(set, B::Dorval, code, 1400000, "GUIDAO");  // a family
  boxes.inputAnswer = "1500000";
  screen->AdvGlowButton1->click();
  // The first box is the earlier refusal, the second the question for the code; a successful
  // import adds no message of its own.
  ASSERT_EQ(boxes.boxes.size(), 2u);
  EXPECT_EQ(boxes.boxes[1].kind, Dialogs::Kind::Input);
  EXPECT_EQ(boxes.boxes[1].caption, "Importação de dados...");
  EXPECT_EQ(boxes.boxes[1].text, "Digite o código do produto a ser importado...");
  EXPECT_EQ(screen->eNome->text(), "AMORTECEDOR");
  EXPECT_EQ(screen->eTipo->text(), "TIPO 1500000");
  EXPECT_EQ(screen->eComissao->text(), "4,50");
  EXPECT_EQ(screen->eCest->text(), "0100100");
  EXPECT_EQ(screen->eEmbalagem->text(), "6");
  EXPECT_EQ(screen->ePeso->text(), "1,250");
  // The stored 33.9 is cut to its whole part and not rounded, which would have given 34,00.
  EXPECT_EQ(screen->eDespesas->text(), "33,00");
  EXPECT_EQ(screen->findChild<QAbstractButton*>("eOrigemProduto2")->isChecked(), true);
  EXPECT_EQ(shownCodes(), allocated) << "the allocated codes stay";
  EXPECT_EQ(QApplication::focusWidget(), screen->eTipo);

  boxes.inputAnswer = "1400000";
  screen->AdvGlowButton1->click();
  EXPECT_EQ(screen->eNome->text(), "GUIDAO");
  // Each member of the family replaces the code of its own range: 1400000, 5400000 and 9999999.
  // Ranges 6, 7 and 8 have no member and keep their allocated codes.
  EXPECT_EQ(shownCodes(), (std::vector<qint64>{1400000, 5400000, 6000101, 7000101, 8000101, 9999999}));
  EXPECT_EQ(screen->IBDados.DatabaseName(), set.branch(B::Funta)) << "back on the database it used";

  // A text that is not a number and an empty answer are turned down with the same message.
  for (const char* typed : {"abc", ""}) {
    boxes.inputAnswer = typed;
    screen->AdvGlowButton1->click();
    EXPECT_EQ(boxes.texts().last(), QStringLiteral("Código inválido....")) << typed;
  }
  boxes.inputAnswer = "1234567";
  screen->AdvGlowButton1->click();
  EXPECT_EQ(boxes.texts().last(), QStringLiteral("Código não encontrado...."));
  // When the code is found nowhere the connection stays on the head office, unlike the successful
  // import above, which goes back to FUNTÁ.
  EXPECT_EQ(screen->IBDados.DatabaseName(), set.branch(B::Dorval)) << "left on the head office";
}

}  // namespace
}  // namespace mercalis::test
