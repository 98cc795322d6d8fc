// The product editor driven as a user would, on a real database set.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <memory>

#include "fixtures/QtPrinters.h"
#include "platform/widgets/NumberEdit.h"
#include "plugin/PluginState.h"
#include "plugin/SessionRights.h"
#include "screens/registration/ChangeStamp.h"
#include "screens/registration/ProductEditSql.h"
#include "screens/registration/RegistrationTestSupport.h"
#include "screens/registration/TFrmEditar.h"

namespace mercalis::test {
namespace {

using B = BranchId;

TEST(ProductEditorRules, ChangeStampAndStatements) {
  const QDateTime when(QDate(2024, 3, 7), QTime(15, 30, 5));
  EXPECT_EQ(changeStamp("SYSDBA", when), "ALTERADO POR SYSDBA EM 07/03/2024 15:30:05");
  // The stamp is 13 characters of lead text, 14 of name, 4 for " EM " and 19 of date and time, 50
  // in all. Fourteen is therefore the longest name that fits uncut.
  EXPECT_EQ(changeStamp("FULANO14LETRAS", when).size(), 50);
  EXPECT_EQ(changeStamp("ALBERTINA DE SOUZA MENDES", when), "ALTERADO POR ALBERTINA DE S EM 07/03/2024 15:30:05")
      << "the name gives way, the date and time stay whole";
  // Compared to the letter, including the runs of spaces.
  EXPECT_EQ(productReloadSql(1234567), " select *  From Produtos      Where Codigo = 1234567");
  // The leading digit is kept and followed by four zeros, so 6000123 gives 60000 and not 60001.
  EXPECT_EQ(fixedListNameOf(6000123), "60000");
  EXPECT_EQ(fixedListNameOf(9999999), "90000");
  // The list name is written only when asked for; without the flag the statement does not mention
  // the column, and the row keeps the list it is on.
  EXPECT_FALSE(promotionListUpdateSql(false).contains("Promocao"));
  EXPECT_TRUE(promotionListUpdateSql(true).contains("Promocao = :xPromocao"));
}

// A family in every database: the product 1,200,000 and its range-6 copy 6,000,123.
void seedFamily(const TestDatabaseSet& set) {
  for (const Branch& each : allBranches()) {
    const B branch = each.id;
    // Both rows share the reference 1200000, which makes them a family. Some values are chosen to
    // stand out: the commission 9.9 differs from what the rule gives, and '?' is a street that the
    // list does not offer.
    const QString row = QStringLiteral(
        "insert into produtos (codigo, codigo_referencia, nome, tipo, cor, classe, fabricante, unidade, filo, "
        "ean, cest, ncm, comissao, valor_balcao, dorval1, dorval2, dorval3, dorval4, quant1, quant2, quant3, "
        "quant4, estoque_atual, estoque_anterior, estoque_minimo, estoque_maximo, cfop_dentro_uf, cfop_fora_uf, "
        "cst_icms, icms_st, origem_produto, embalagem, peso, unidadepeso, galpao1, rua1, rua2, coluna1, local1) "
        "values (%1, 1200000, '%2', 'CG 125', 'PRT', 'MOTO', 'VOLSPAR', 'PC', 'M', '7891234567895', '0100100', "
        "'87141000', 9.9, 10, 100, 110, 120, 130, 1, 2, 3, 4, 40, 38, 5, 50, 5102, 6102, '00', 18, 1, 12, 0.5, "
        "'KG', 'G1', 'C', '?', 7, 3)");
    execute(set, branch, row.arg(1200000).arg("CORRENTE 428H"));
    execute(set, branch, row.arg(6000123).arg("CORRENTE 428H"));
  }
  // Exists in DORVAL only. It leaves most columns out, to show what the editor makes of missing
  // values, and brings in a second warehouse, G2.
  execute(set, B::Dorval,
          "insert into produtos (codigo, codigo_referencia, nome, ean, cest, galpao1) "
          "values (1300000, 1300000, 'GUIDAO', '', '0200200', 'G2')");
  // Price 1 and quantity 0 differ from the product's 100 and 1, so a save that reaches these rows
  // shows. VERAO is a list name that the fixed-name rule would not produce.
  for (const char* store : {"VENTOSA", "QUIRAMCA", "TERMIOLA", "FUNTA", "ORBELHA"})
    execute(set, B::Dorval,
            QStringLiteral("insert into tabela (promocao, loja, codigo, valor1, quant1) values ('VERAO', '%1', "
                           "6000123, 1, 0)").arg(QLatin1String(store)));
}

// Each test starts with product 1200000 open in an editor that holds all rights. Tests act through
// keys and clicks and then read the databases directly, so they check what was stored and not what
// the screen shows.
class ProductEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    set_ = std::make_unique<TestDatabaseSet>();
    seedFamily(*set_);
    giveLogin(aibzel_, *set_, B::Dorval);  // the main screen's connection, on the head office
    aibzel_.AlwaysConnected = true;
    // PluginState and SessionRights are shared by the whole program, not owned by the fixture. The
    // user name set here is the one expected in the change stamp.
    PluginState.UserName = "SYSDBA";
    SessionRights.grantAll();
    editor = std::make_unique<TFrmEditar>(aibzel_);
    // The editor writes through a connection of its own, which takes over the login parameters of
    // the main one.
    editor->ibDados.Params() = aibzel_.Params();
    // Comes after the seeding, because the lists are made of the warehouses found in the products,
    // and before a product is opened, because its warehouse is selected from them.
    editor->fillWarehouseLists();
    editor->applyRights(SessionRights);
    showActive(*editor);
    open(1200000);
  }
  // The rights outlive the fixture, so without this the next test would start with everything
  // granted.
  void TearDown() override { SessionRights.clear(); }

  // The user types a code into eCodigo and leaves it.
  void open(int code) {
    // The code field is on the first page, and a field on a hidden page cannot take the focus.
    editor->PageEditar->setCurrentIndex(0);
    editor->eCodigo->setFocus();
    editor->eCodigo->selectAll();
    QTest::keyClicks(editor->eCodigo, QString::number(code));
    // Leaving the field is what loads the product; typing the code alone changes nothing else.
    QTest::keyClick(editor->eCodigo, Qt::Key_Tab);
  }
  // Replaces the whole content key by key, so the field's own limits, such as its maximum length,
  // apply. It neither changes the page nor leaves the field; callers show the right page first.
  void typeInto(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }
  // Reads one value straight from a branch database, past the editor and its connection.
  QVariant value(B branch, const QString& sql) const { return set_->queryValue(set_->branch(branch), sql); }

  std::unique_ptr<TestDatabaseSet> set_;
  // Declared before the editor, which is built on it, and so destroyed after it.
  TKestIBDatabase aibzel_{QStringLiteral("AIBZEL")};
  RecordedBoxes boxes;
  std::unique_ptr<TFrmEditar> editor;
};

TEST_F(ProductEditor, LoadsEveryFieldAndReloadsByTheCodeTyped) {
  EXPECT_EQ(editor->windowTitle(), "Editar Produto");
  QStringList pages;
  for (int i = 0; i < editor->PageEditar->count(); ++i) pages << editor->PageEditar->tabText(i);
  // The other tests select pages by these positions: 1 for prices, 2 for stock, 3 for taxes and 4
  // for storage.
  EXPECT_EQ(pages, (QStringList{"Dados Cadastrais", "Valores Monetário", "Estoque", "Índices Fiscal",
                                "Localização e Armazenagem"}));
  EXPECT_EQ(editor->eNome->text(), "CORRENTE 428H");
  EXPECT_EQ(editor->eEAN->text(), "7891234567895");
  EXPECT_EQ(editor->eComissao->text(), "5,00") << "the rule's value, not the stored 9,90";
  EXPECT_EQ(editor->eValor4->text(), "130,00");
  EXPECT_EQ(editor->eCFOPFora->text(), "6102");
  EXPECT_EQ(editor->eSUBSTITUICAO->text(), "18,00");
  // Weights show three decimals and money two, both with a decimal comma.
  EXPECT_EQ(editor->ePeso->text(), "0,500");
  EXPECT_EQ(editor->eUnidadePeso->currentText(), "KG");
  EXPECT_EQ(editor->eGalpao[0]->currentText(), "G1");
  EXPECT_EQ(editor->eGalpao[0]->count(), 2) << "the distinct values G1 and G2";
  EXPECT_EQ(editor->eRua[0]->currentText(), "C");
  EXPECT_EQ(editor->eRua[1]->currentIndex(), -1) << "'?' is no street of the list";
  EXPECT_EQ(editor->eSecao[0]->text(), "3");

  // F2 from another page, then another code: every field follows.
  editor->PageEditar->setCurrentIndex(3);
  editor->eNCM->setFocus();
  QTest::keyClick(editor->eNCM, Qt::Key_F2);
  EXPECT_EQ(editor->PageEditar->currentIndex(), 0);
  EXPECT_EQ(QApplication::focusWidget(), editor->eCodigo);
  open(1300000);
  EXPECT_EQ(editor->eNome->text(), "GUIDAO");
  // Product 1300000 lacks most values, so a field the load skipped would still show the first
  // product's. A missing number becomes "0" and a missing unit no list entry.
  EXPECT_EQ(editor->eEAN->text(), "");
  EXPECT_EQ(editor->eCest->text(), "0200200");
  EXPECT_EQ(editor->eCFOPFora->text(), "0");
  EXPECT_EQ(editor->eUnidadePeso->currentIndex(), -1);
  EXPECT_EQ(editor->eGalpao[0]->currentText(), "G2");

  // A code that no seeded product has. The message comes before any field is touched, so the last
  // product stays on the screen.
  open(4444444);
  EXPECT_EQ(boxes.texts(), QStringList{"Código não encontrado"});
  EXPECT_EQ(editor->eNome->text(), "GUIDAO") << "the fields keep their values";
  EXPECT_EQ(QApplication::focusWidget(), editor->eCodigo);
  EXPECT_EQ(editor->findChild<QStatusBar*>("StatusBar1")->findChild<QLabel*>()->text(),
            "F2  escolhe outro produto           -        Alt+G grava        -           ESC retornar");
}

TEST_F(ProductEditor, RegistrationGoesToSixDatabasesAndLeavesVeloPontoAlone) {
  typeInto(editor->eNome, "CORRENTE 520H");
  typeInto(editor->eEAN, "789123456789");
  QTest::keyClick(editor->eNome, Qt::Key_G, Qt::AltModifier);  // Alt+G: the shown page's "&Gravar"
  EXPECT_EQ(boxes.texts(), QStringList{"Código de barra menor que 13 digitos..."});
  EXPECT_EQ(QApplication::focusWidget(), editor->eEAN);
  EXPECT_EQ(value(B::Dorval, "select nome from produtos where codigo = 1200000").toString(), "CORRENTE 428H");

  typeInto(editor->eEAN, "0");
  typeInto(editor->eCodRef, "1200001");
  QStringList progress;  // the database being written, under the hourglass
  QObject::connect(editor->StatusBar1, &QStatusBar::messageChanged, editor.get(), [&](const QString& message) {
    const QCursor* cursor = QApplication::overrideCursor();
    progress << message + (cursor && cursor->shape() == Qt::WaitCursor ? " (busy)" : "");
  });
  QTest::mouseClick(editor->AdvGlowButton1, Qt::LeftButton);
  // The head office first, then the branches at once, under the hourglass; the line cleared at the end.
  ASSERT_GE(progress.size(), 3);
  EXPECT_EQ(progress.front(), "Gravando dados na loja DORVAL (busy)");
  EXPECT_EQ(progress[1], QString::fromUtf8("Gravando dados nas lojas QUIRAMÇA, TERMIOLA, ORBELHA NOVA, FUNTÁ, LUMARES (busy)"));
  EXPECT_EQ(progress.back(), " (busy)");
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(boxes.texts().last(), "Dados gravado");
  for (B branch : operationOrder(BranchOperation::RegistrationEdit)) {
    SCOPED_TRACE(branchOf(branch).Name.toStdString());
    const auto rows = set_->queryRows(set_->branch(branch),
                                      "select nome, ean, alterado_por from produtos where codigo_referencia = 1200001");
    ASSERT_EQ(rows.size(), 2) << "the family moved to the new reference";
    EXPECT_EQ(rows[0][0].toString(), "CORRENTE 520H");
    EXPECT_EQ(rows[0][1].toString(), "");
    EXPECT_TRUE(rows[0][1].isValid()) << "EAN \"0\" is stored as an empty text";
    EXPECT_TRUE(rows[0][2].toString().startsWith("ALTERADO POR SYSDBA EM ")) << rows[0][2].toString().toStdString();
  }
  EXPECT_EQ(value(B::VeloPonto, "select count(*) from produtos where codigo_referencia = 1200000").toInt(), 2);
  EXPECT_EQ(value(B::VeloPonto, "select nome from produtos where codigo = 1200000").toString(), "CORRENTE 428H");
  EXPECT_FALSE(editor->ibDados.Connected());
  EXPECT_EQ(QApplication::focusWidget(), editor->eCodigo);
}

TEST_F(ProductEditor, TextFieldsTakeNoMoreThanTheirColumnsHold) {
  // Pairs each field with its column, in capitals because Firebird's system tables hold unquoted
  // names that way.
  const struct {
    QLineEdit* edit;
    const char* column;
  } fields[] = {{editor->eNome, "NOME"},         {editor->eTipo, "TIPO"},         {editor->eCor, "COR"},
                {editor->eClasse, "CLASSE"},     {editor->eFilo, "FILO"},         {editor->eFabricante, "FABRICANTE"},
                {editor->eUnidade, "UNIDADE"},   {editor->eCSTPIS, "CST_PIS"},    {editor->eCSTCOFINS, "CST_COFINS"},
                {editor->eCSTIPI, "CST_IPI"},    {editor->eCSTICMS, "CST_ICMS"},  {editor->eNCM, "NCM"},
                {editor->eCest, "CEST"}};
  for (const auto& f : fields) {
    // The length is asked of the database itself: rdb$relation_fields leads from the column to its
    // definition in rdb$fields, which holds the length in characters. Changing a column without
    // its field makes the test fail.
    const int held = value(B::Dorval, QStringLiteral("select f.rdb$character_length from rdb$relation_fields r "
                                                     "join rdb$fields f on f.rdb$field_name = r.rdb$field_source "
                                                     "where r.rdb$relation_name = 'PRODUTOS' and r.rdb$field_name = '%1'")
                                          .arg(QLatin1String(f.column)))
                         .toInt();
    EXPECT_EQ(f.edit->maxLength(), held) << f.column;
  }

  // Forty characters typed into Fabricante: thirty are kept, and the save goes through.
  typeInto(editor->eFabricante, QString(40, QLatin1Char('F')));
  QTest::mouseClick(editor->AdvGlowButton1, Qt::LeftButton);
  EXPECT_EQ(boxes.texts(), QStringList{"Dados gravado"});
  EXPECT_EQ(value(B::Dorval, "select fabricante from produtos where codigo = 1200000").toString(), QString(30, QLatin1Char('F')));
}

TEST_F(ProductEditor, AWrongBarCodeCheckDigitAsksBeforeSaving) {
  const QString question = "O dígito verificador do código de barras não confere. Gravar assim mesmo?";
  // For 789123456789 the digits in odd places add up to 36 and those in even places to 33. 36 + 3
  // * 33 = 135, and 5 more reach the next multiple of ten.
  typeInto(editor->eEAN, "7891234567890");  // the check digit is 5
  // The answer has to be set before the click, because the question is asked and answered within
  // it.
  boxes.cancelInput = true;                  // No
  QTest::mouseClick(editor->AdvGlowButton1, Qt::LeftButton);
  EXPECT_EQ(boxes.texts(), QStringList{question});
  EXPECT_EQ(QApplication::focusWidget(), editor->eEAN);
  EXPECT_EQ(value(B::Dorval, "select ean from produtos where codigo = 1200000").toString(), "7891234567895");

  // Emptied so that the next comparison sees the boxes of one save only.
  boxes.boxes.clear();
  boxes.cancelInput = false;  // Yes
  QTest::mouseClick(editor->AdvGlowButton1, Qt::LeftButton);
  EXPECT_EQ(boxes.texts(), (QStringList{question, "Dados gravado"}));
  // Yes stores the number just as typed; the check digit is not corrected.
  EXPECT_EQ(value(B::Dorval, "select ean from produtos where codigo = 1200000").toString(), "7891234567890");

  boxes.boxes.clear();  // a right check digit saves without asking
  typeInto(editor->eEAN, "7891234567895");
  QTest::mouseClick(editor->AdvGlowButton1, Qt::LeftButton);
  EXPECT_EQ(boxes.texts(), QStringList{"Dados gravado"});
}

TEST_F(ProductEditor, ClosingKeepsEachRowsOwnCommissionAndWritesAChangedCounterPriceToTheShownRowOnly) {
  // Done behind the open editor, to give the copy a counter price unlike that of the shown row. If
  // closing wrote the price to the whole family, 88.11 would be lost.
  set_->attach(set_->branch(B::Dorval))->executeImmediate("update produtos set valor_balcao = 88.11 where codigo = 6000123");
  editor->PageEditar->setCurrentIndex(1);
  typeInto(editor->eBalcao, "15,50");
  // Escape closes the window without a save button; the commission and the changed counter price
  // are written on the way out.
  QTest::keyClick(editor->eBalcao, Qt::Key_Escape);
  EXPECT_FALSE(editor->isVisible());
  // Ordered by code, so the first row is the product 1200000 and the second its copy 6000123.
  const auto rows = set_->queryRows(set_->branch(B::Dorval),
                                    "select codigo, comissao, valor_balcao from produtos "
                                    "where codigo_referencia = 1200000 order by codigo");
  ASSERT_EQ(rows.size(), 2);
  // Both rows held 9.9, so both were written. Each gets the rate of its own code range: giving the
  // shown product's 6 to the whole family would make the copy's wrong.
  EXPECT_DOUBLE_EQ(rows[0][1].toDouble(), 6) << "ordinary 5, plus 1 for VOLSPAR";
  EXPECT_DOUBLE_EQ(rows[1][1].toDouble(), 4) << "the range-6 copy keeps its 3, plus 1";
  EXPECT_DOUBLE_EQ(rows[0][2].toDouble(), 15.5);
  EXPECT_DOUBLE_EQ(rows[1][2].toDouble(), 88.11) << "the copy keeps its own counter price";
  EXPECT_DOUBLE_EQ(value(B::Quiramca, "select comissao from produtos where codigo = 1200000").toDouble(), 9.9)
      << "the current branch only";
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(ProductEditor, ClosingUntouchedWritesNoCounterPrice) {
  // The editor loaded 10 before this change and still shows it. Writing the shown price on closing
  // would put 10 over the 77.
  set_->attach(set_->branch(B::Dorval))->executeImmediate("update produtos set valor_balcao = 77 where codigo_referencia = 1200000");
  QTest::keyClick(editor->eNome, Qt::Key_Escape);
  EXPECT_FALSE(editor->isVisible());
  EXPECT_EQ(value(B::Dorval, "select count(*) from produtos where codigo_referencia = 1200000 and valor_balcao = 77").toInt(), 2)
      << "what another workstation wrote stays";
}

TEST_F(ProductEditor, APromotionalCopyChangesTheRowsOfTheTable) {
  open(6000123);
  ASSERT_EQ(editor->eComissao->text(), "3,00");
  const auto snapshot = [&] {
    return set_->queryRows(set_->branch(B::Dorval),
                           "select codigo, nome, cst_icms, estoque_minimo, embalagem, valor_balcao, rua2 "
                           "from produtos order by codigo");
  };

  typeInto(editor->eNome, "OUTRO NOME");
  QTest::mouseClick(editor->AdvGlowButton1, Qt::LeftButton);
  editor->PageEditar->setCurrentIndex(3);
  typeInto(editor->eCSTICMS, "60");
  const auto before = snapshot();
  QTest::mouseClick(editor->AdvGlowButton4, Qt::LeftButton);
  EXPECT_EQ(snapshot(), before) << "registration and tax saves reach no product row of a copy";
  EXPECT_EQ(value(B::Dorval, "select promocao from tabela where codigo = 6000123 and loja = 'VENTOSA'").toString(),
            "60000");
  EXPECT_EQ(value(B::Dorval, "select valor4 from tabela where codigo = 6000123 and loja = 'VENTOSA'").toDouble(), 130);
  for (const char* store : {"QUIRAMCA", "TERMIOLA", "FUNTA", "ORBELHA"}) {
    const auto row = set_->queryRows(set_->branch(B::Dorval),
                                     QStringLiteral("select promocao, quant4, valor1 from tabela where codigo = 6000123 "
                                                    "and loja = '%1'").arg(QLatin1String(store)));
    ASSERT_EQ(row.size(), 1);
    EXPECT_EQ(row[0][0].toString(), "VERAO") << store << ": the stored list stays";
    EXPECT_EQ(row[0][1].toInt(), 4);
    EXPECT_DOUBLE_EQ(row[0][2].toDouble(), 100);
  }

  editor->PageEditar->setCurrentIndex(2);
  typeInto(editor->eMinimo, "8");
  QTest::mouseClick(editor->AdvGlowButton3, Qt::LeftButton);
  EXPECT_EQ(value(B::Dorval, "select estoque_minimo from produtos where codigo = 6000123").toInt(), 8);
  EXPECT_EQ(value(B::Dorval, "select estoque_minimo from produtos where codigo = 1200000").toInt(), 5);

  editor->PageEditar->setCurrentIndex(4);
  typeInto(editor->eEmbalagem, "24");
  editor->eRua[0]->setCurrentIndex(editor->eRua[0]->findText("Z"));
  QTest::mouseClick(editor->AdvGlowButton5, Qt::LeftButton);
  const auto family = set_->queryRows(set_->branch(B::Dorval),
                                      "select embalagem, rua1, rua2, galpao1, unidadepeso from produtos "
                                      "where codigo_referencia = 1200000");
  ASSERT_EQ(family.size(), 2);
  for (const auto& row : family) {
    EXPECT_EQ(row[0].toInt(), 24) << "the storage save reaches the whole family";
    EXPECT_EQ(row[1].toString(), "Z");
    EXPECT_EQ(row[2].toString(), "?") << "a street of no list entry stays as stored";
    EXPECT_EQ(row[3].toString(), "G1");
    EXPECT_EQ(row[4].toString(), "KG");
  }
  // A copy heads no family of its own: its registration save has nothing to change anywhere, and
  // says so.
  EXPECT_EQ(boxes.texts(), (QStringList{QString::fromUtf8("Dados gravado\nNão têm o produto (nada a alterar): DORVAL, QUIRAMÇA, "
                                                          "TERMIOLA, ORBELHA NOVA, FUNTÁ, LUMARES."),
                                        "Dados gravado", "Dados gravado", "Dados gravado"}));
}

TEST_F(ProductEditor, TheSaveButtonsFollowTheRights) {
  SessionRightsRecord rights;
  rights.Altera_Fiscal = true;
  // Replaces the full rights given in SetUp on an editor that is already open, so the buttons have
  // to be switched off as well as on.
  editor->applyRights(rights);
  EXPECT_FALSE(editor->AdvGlowButton1->isEnabled());
  EXPECT_TRUE(editor->btVM->isEnabled());
  EXPECT_FALSE(editor->AdvGlowButton3->isEnabled());
  EXPECT_TRUE(editor->AdvGlowButton4->isEnabled());
  EXPECT_FALSE(editor->AdvGlowButton5->isEnabled());
  typeInto(editor->eNome, "SEM DIREITO");
  // The shortcut leads to the shown page's button. With that button disabled it must do nothing:
  // no message, and the typed name stays out of the database.
  QTest::keyClick(editor->eNome, Qt::Key_G, Qt::AltModifier);
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_EQ(value(B::Dorval, "select nome from produtos where codigo = 1200000").toString(), "CORRENTE 428H");
}

}  // namespace
}  // namespace mercalis::test
