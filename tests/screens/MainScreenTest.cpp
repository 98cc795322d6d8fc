// The main screen driven as a user would: opened through CallProc on a demo set, then clicked
// and typed into.
#include <gtest/gtest.h>

#include <QApplication>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <set>

#include "fixtures/LocalHttpServer.h"
#include "fixtures/QtPrinters.h"
#include "fixtures/TestDatabaseSet.h"
#include "platform/grid/DataGrid.h"
#include "platform/widgets/DBEdit.h"
#include "plugin/Branch.h"
#include "plugin/PluginState.h"
#include "screens/EditedSettings.h"
#include "screens/main/ProductFields.h"
#include "screens/main/ProductGridColumns.h"
#include "screens/MainScreenSession.h"

namespace mercalis::test {
namespace {

// The statement text is compared whole, so order, letter case and spacing count here. Preco_Site
// is a field of the list but is not selected, which is why its edit stays empty in the tests
// below.
const QString kColumns =
    "Codigo, Codigo_Referencia, Fabricante, Nome, Tipo, Cor, Classe, Comissao, Ultima_Chegada, Qtdade_Chegada, "
    "Estoque_Anterior, Estoque_Atual, Estoque_Minimo, Estoque_Maximo, Cat, Custo_Filial, Preco_Fabrica, "
    "Custo_Entrada, Custo_Saida, Dorval1, Dorval2, Dorval3, Dorval4, Valor_Balcao, Peso, Embalagem, Filo, Quant1, "
    "Quant2, Quant3, Quant4, Alterado_Por, CFOP_DENTRO_UF, CFOP_FORA_UF, ICMS_DUF_CNPJ, ICMS_DUF_CPF, "
    "ICMS_FUF_CNPJ, ICMS_FUF_CPF, CST_PIS, PIS, CST_COFINS, Cofins, CST_ICMS, NCM, CEST, Origem_Produto, CST_IPI, "
    "IPI, ICMS_ST, Galpao1, Galpao2, Galpao3, Rua1, Rua2, Rua3, Coluna1, Coluna2, Coluna3, Local1, Local2, Local3, "
    "UnidadePeso, Localizacao, Unidade, EAN, Novidades, obs";

// Builds the exact text expected from the screen, including the blank after Where and the final
// line break. The caller supplies the whole condition with its outer brackets.
QString listSql(const QString& condition) {
  return "Select " + kColumns + "\nFrom Produtos Where \n" + condition + "\n";
}

// The condition while all three family boxes are ticked. Three boxes cover four letters: unticking
// CMoto removes 'M' alone, and unticking CBike and COutros together removes 'B', 'K' and 'O'.
const QString kAllFamilies =
    "(produtos.filo = 'B') or (produtos.filo = 'K') or (produtos.filo = 'M') or (produtos.filo = 'O')";

// The databases are created once and shared by the tests of the suite, while each test gets a
// fresh session and so starts from the screen's initial boxes. Rows added in SetUpTestSuite are
// therefore visible to every test, and changing them can shift the expected stock totals and
// colours.
class MainScreen : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    set_ = new TestDatabaseSet({.demo = true, .products = 400});
    // Two promotional copies, so a family's stock differs from its product's own.
    execute(dorval(), "insert into produtos (codigo, codigo_referencia, nome, filo, estoque_atual) "
                      "values (5999990, 50000, 'COPIA 50000', 'M', 7)");
    // Reference 50001 lies just above the limit at which the stock box starts to add up the
    // family, so these 11 pieces count there. The 7 of the copy of 50000 must not. Both copies
    // have codes in the 5000000 band, which the initial list leaves out.
    execute(dorval(), "insert into produtos (codigo, codigo_referencia, nome, filo, estoque_atual) "
                      "values (5999991, 50001, 'COPIA 50001', 'M', 11)");
    // Rows for the colour rules.
    execute(dorval(), "insert into produtos (codigo, codigo_referencia, nome, filo, novidades, obs) "
                      "values (1999990, 1999990, 'NAO COMPRAR OBS', 'M', 200, '  longa observacao ')");
    // The text is 10 characters long but only 4 once trimmed, one short of what turns the font
    // maroon. With NOVIDADES 200 the row is still red, so this row separates the two rules.
    execute(dorval(), "insert into produtos (codigo, codigo_referencia, nome, filo, novidades, obs) "
                      "values (1999991, 1999991, 'NAO COMPRAR', 'M', 200, '   abcd   ')");
    // Exactly 5 characters, the shortest text that counts as an observation, and a NOVIDADES value
    // that does not make the row red.
    execute(dorval(), "insert into produtos (codigo, codigo_referencia, nome, filo, novidades, obs) "
                      "values (1999992, 1999992, 'COM OBS', 'M', 1, 'abcde')");
  }
  static void TearDownTestSuite() { delete set_; }
  static QString dorval() { return set_->branch(BranchId::Dorval); }
  static void execute(const QString& db, const QString& sql) { executeOn(*set_, db, sql); }
  // Asks the database directly, past the screen, for the codes a list should hold. The statement
  // has no order by, so the result has to be compared through sorted().
  static QList<int> codesWhere(const QString& db, const QString& where) {
    QList<int> codes;
    for (const QVariantList& row : set_->queryRows(db, "select codigo from produtos where " + where))
      codes << row.first().toInt();
    return codes;
  }
  // Makes the comparison independent of row order. A multiset keeps duplicates, so a product
  // listed twice would still show as a difference.
  static std::multiset<int> sorted(const QList<int>& codes) { return {codes.begin(), codes.end()}; }

  void SetUp() override { session_ = std::make_unique<MainScreenSession>(dorval(), "SYSDBA"); }
  void TearDown() override { session_.reset(); }

  MainScreenSession& s() { return *session_; }
  TFormPrincipal& screen() { return *session_->screen; }
  // Clicks near the left edge at half height, where the tick mark is. A check box reacts only on
  // its mark and text, so the middle of a wide box with a short caption could miss.
  void click(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2)); }
  // Clicks the middle of the column's title. Section positions are given relative to the header's
  // viewport, so the event goes to the viewport and the position already allows for horizontal
  // scrolling.
  void clickTitle(const char* field) {
    DataGrid* grid = screen().Grade;
    const int column = grid->findColumn(QLatin1String(field));
    QHeaderView* header = grid->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                             header->height() / 2));
  }
  // Takes the position in cCampos, where 0 is Código and 2 is Nome. The box is cleared first
  // because keyClicks adds to the text already there. An empty text would make Enter reload the
  // list instead of searching.
  void search(int fieldIndex, const QString& text) {
    QComboBox* campos = screen().cCampos;
    campos->setCurrentIndex(fieldIndex);
    screen().eValor->clear();
    QTest::keyClicks(screen().eValor, text);
    QTest::keyClick(screen().eValor, Qt::Key_Return);
  }
  // A failed ASSERT leaves only this helper: the failure is recorded, but the calling test goes on
  // with its next line.
  void moveTo(int code) { ASSERT_TRUE(screen().Qry_Produtos.Locate("CODIGO", code)) << code; }
  QString sql() { return screen().Qry_Produtos.SQL().Text(); }

  static TestDatabaseSet* set_;
  std::unique_ptr<MainScreenSession> session_;
};
TestDatabaseSet* MainScreen::set_ = nullptr;

TEST_F(MainScreen, ShowsTheControlsWithTheirCaptions) {
  ASSERT_NE(session_->screen, nullptr);
  EXPECT_TRUE(s().boxes.empty());
  struct Caption {
    const char* name;
    QString text;
  };
  for (const Caption& c : {Caption{"eNO", "Normal"}, Caption{"e50", "50.000"}, Caption{"e90", "90.000"},
                           Caption{"CBike", "Bicicleta"}, Caption{"CMoto", "Moto"}, Caption{"COutros", "Outros"}})
    EXPECT_EQ(s().control<QCheckBox>(c.name)->text(), c.text) << c.name;
  // The detail panel: each edit under its label, bound to its field.
  struct Detail {
    const char* name;
    QString label;
    QString field;  // empty: the stock box, bound to none
  };
  for (const Detail& d : {Detail{"DBEdit1", "Cód. Normal", "CODIGO_REFERENCIA"}, Detail{"DBEdit3", "Nome", "NOME"},
                          Detail{"DBEdit6", "Tipo", "TIPO"}, Detail{"DBEdit7", "Cor", "COR"},
                          Detail{"DBEdit4", "Últ. Chegada", "ULTIMA_CHEGADA"},
                          Detail{"DBEdit5", "Qde. Chegada", "QTDADE_CHEGADA"},
                          Detail{"DBEdit8", "Vlr. Fábrica", "PRECO_FABRICA"},
                          Detail{"DBEdit9", "Custo Filial", "CUSTO_FILIAL"}, Detail{"DBEdit10", "Cat", "CAT"},
                          Detail{"DBEdit11", "Filo", "FILO"}, Detail{"DBEdit12", "Unidade", "UNIDADE"},
                          Detail{"DBEdit2", "Vlr. Site", "Preco_Site"},
                          Detail{"DBEdit13", "Origem", "ORIGEM_PRODUTO"}, Detail{"eEstoque", "Estoque", {}}}) {
    auto* edit = s().control<QLineEdit>(d.name);
    ASSERT_NE(edit, nullptr) << d.name;
    EXPECT_TRUE(edit->isReadOnly()) << d.name;
    if (auto* bound = qobject_cast<DBEdit*>(edit)) EXPECT_EQ(bound->DataField(), d.field);
    else EXPECT_TRUE(d.field.isEmpty()) << d.name;
    QLabel* label = nullptr;
    for (QLabel* candidate : screen().AdvPanel1->findChildren<QLabel*>())
      if (candidate->buddy() == edit) label = candidate;
    ASSERT_NE(label, nullptr) << d.name;
    EXPECT_EQ(label->text(), d.label);
    EXPECT_LT(label->geometry().bottom(), edit->geometry().top()) << d.name << ": the label stands above";
  }
  EXPECT_EQ(s().control<QGroupBox>("Grupo")->title(), " Tipo do Produto ");
  EXPECT_EQ(s().control<QGroupBox>("AdvGroupBox1")->title(), " Filo");
  EXPECT_TRUE(screen().eNO->isChecked());
  for (QCheckBox* box : {screen().e50, screen().e60, screen().e70, screen().e80, screen().e90})
    EXPECT_FALSE(box->isChecked());
  for (QCheckBox* box : {screen().CBike, screen().CMoto, screen().COutros}) EXPECT_TRUE(box->isChecked());
  QStringList branches;
  for (int i = 0; i < screen().CCDS->count(); ++i) branches << screen().CCDS->itemText(i);
  EXPECT_EQ(branches, QStringList({"DORVAL", "LUMARES", "QUIRAMÇA", "TERMIOLA", "ORBELHA NOVA", "FUNTÁ",
                                   "VELO PONTO"}));
  EXPECT_EQ(s().control<QWidget>("Label14")->property("text").toString(), "Não Comprar");
  EXPECT_EQ(screen().Shape1->palette().color(QPalette::Window), QColor(Qt::red));
  EXPECT_TRUE(screen().Label14->font().bold());
  EXPECT_EQ(screen().Grade->toolTip(), "Tecle F2 para alterar");
  EXPECT_FALSE(screen().Edit2->isVisible());
  EXPECT_EQ(screen().cCampos->width(), 94);

  // The search fields in the list's field order, by the names the filter dialog gives them, no
  // column's raw name among them; the open list shows them whole.
  ASSERT_EQ(screen().cCampos->count(), 68);
  EXPECT_EQ(screen().cCampos->itemText(0), "Código");
  EXPECT_EQ(screen().cCampos->itemText(10), "Vlr. Site");
  EXPECT_EQ(screen().cCampos->itemText(67), "Observações");
  EXPECT_EQ(screen().cCampos->currentIndex(), 0);
  ASSERT_EQ(screen().Qry_Produtos.fieldCount(), 68);
  for (int i = 0; i < 68; ++i) {
    const QString field = screen().Qry_Produtos.fieldAt(i).FieldName();
    const QString shown = screen().cCampos->itemText(i);
    EXPECT_EQ(shown, productFieldTitle(field));
    EXPECT_FALSE(shown.contains(u'_')) << shown.toStdString();
  }
  for (const char* raw : {"GALPAO1", "FABRICANTE", "UNIDADEPESO", "LOCALIZACAO", "OBS"})
    EXPECT_EQ(screen().cCampos->findText(QLatin1String(raw)), -1) << raw;
  EXPECT_GE(screen().cCampos->findText(QString::fromUtf8("Galpão 1")), 0);
  EXPECT_GE(screen().cCampos->findText(QString::fromUtf8("Preço de Fábrica")), 0);
  EXPECT_GE(screen().cCampos->view()->minimumWidth(), screen().cCampos->view()->sizeHintForColumn(0));
  EXPECT_EQ(screen().Qry_Produtos.FieldByName("DORVAL1").DisplayFormat(), "#,##0.00");
  EXPECT_EQ(screen().Qry_Produtos.FieldByName("CODIGO_REFERENCIA").DisplayFormat(), "00000");

  // The grid's columns in their order, with their titles; OBS only a mark.
  DataGrid* grid = screen().Grade;
  ASSERT_EQ(grid->columnCount(), 49);
  EXPECT_EQ(grid->column(0).fieldName, "OBS");
  EXPECT_EQ(grid->columnWidth(0), 20);
  EXPECT_EQ(grid->columnTitle(5), "Fabricante");
  EXPECT_EQ(grid->columnTitle(10), "30 - 60 - 90 Dias");
  EXPECT_EQ(grid->columnTitle(11), "Un.");
  EXPECT_EQ(grid->column(27).fieldName, "CODIGO_REFERENCIA");
  EXPECT_EQ(grid->columnTitle(27), "Referência");
  EXPECT_EQ(grid->columnTitle(44), "Substituição Tributária");
  EXPECT_EQ(grid->column(48).fieldName, "NOVIDADES");
  EXPECT_EQ(grid->columnTitle(48), "Tab. Novidade");
}

TEST_F(MainScreen, TheTopPanelAndTheBottomBarFitTheCommonScreenSizes) {
  for (const QSize size : {QSize(1024, 768), QSize(1366, 768)}) {
    SCOPED_TRACE(size.width());
    // Only the host is resized. The assertion on the screen's size below makes sure that the
    // screen has followed before any control is measured.
    s().host.resize(size);
    QCoreApplication::processEvents();
    ASSERT_EQ(screen().size(), size);
    for (QWidget* area : {static_cast<QWidget*>(screen().AdvPanel1), static_cast<QWidget*>(screen().eBarra)}) {
      const QList<QWidget*> controls = area->findChildren<QWidget*>();
      for (QWidget* control : controls) {
        // Hidden controls take no room, and children that are windows of their own are placed
        // independently of the panel.
        if (!control->isVisibleTo(&screen()) || control->isWindow()) continue;
        const std::string name = control->objectName().toStdString();
        // A control's own position is relative to its parent, which may be a group box inside the
        // panel, so it is mapped to the screen before the containment check.
        const QRect onScreen(control->mapTo(&screen(), QPoint(0, 0)), control->size());
        // The width check after this one is capped by the control's maximum: with a hint of 120
        // and a maximum of 94, a width of 94 is enough. A widget without a minimum hint reports a
        // negative width and passes.
        EXPECT_TRUE(screen().rect().contains(onScreen)) << name;
        // Not squeezed below what its text needs.
        EXPECT_GE(control->width(), qMin(control->minimumSizeHint().width(), control->maximumWidth())) << name;
        for (QWidget* other : controls) {
          // Geometries are comparable only between children of one parent. This also keeps a
          // control inside a group box from counting as an overlap with that box.
          if (other != control && other->parentWidget() == control->parentWidget() && other->isVisibleTo(&screen())) {
            EXPECT_FALSE(control->geometry().intersects(other->geometry()))
                << name << " overlaps " << other->objectName().toStdString();
          }
        }
      }
    }
  }
}

TEST_F(MainScreen, ListsTheOrdinaryProductsOfTheFourFamilies) {
  EXPECT_EQ(sql(), listSql("((Codigo < 5000000)) and (" + kAllFamilies + ")"));
  const QList<int> listed = s().listedCodes();
  // The statement's text was checked above; this checks that the rows reaching the screen are the
  // ones the database gives for the same condition.
  EXPECT_EQ(sorted(listed), sorted(codesWhere(dorval(), "codigo < 5000000 and filo in ('B', 'K', 'M', 'O')")));
  // The limit is strict: 4999999 is the last ordinary code and 5000000 already belongs to the next
  // band. 10000000 lies above the highest band, which ends at 9999999.
  EXPECT_TRUE(listed.contains(4999999));
  EXPECT_FALSE(listed.contains(5000000));
  EXPECT_FALSE(listed.contains(10000000));
  EXPECT_EQ(screen().Grade->model()->rowCount(), listed.size());
  // The detail panel shows the current product.
  moveTo(4999999);
  EXPECT_EQ(screen().DBEdit1->text(), "4999999");
  EXPECT_EQ(screen().DBEdit3->text(), screen().Qry_Produtos.FieldByName("NOME").AsString());
  EXPECT_EQ(screen().DBEdit2->text(), QString()) << "Vlr. Site is never computed";
}

TEST_F(MainScreen, TheBoxesNarrowTheList) {
  // Clicks toggle boxes from the initial state, in which eNO and the three family boxes are
  // ticked: {"eNO", "e90"} therefore unticks the first and ticks the second. The where text
  // selects the same rows in a shorter form, for example codigo < 6000000 for the ordinary codes
  // joined with the 5000000 band.
  struct Case {
    std::vector<const char*> clicks;
    QString condition;
    QString where;
  };
  const std::vector<Case> cases = {
      {{"CBike", "COutros"}, "((Codigo < 5000000)) and ((produtos.filo = 'M'))", "codigo < 5000000 and filo = 'M'"},
      {{"e50"}, "((Codigo < 5000000) or (Codigo Between 5000000 and 5999999)) and (" + kAllFamilies + ")",
       "codigo < 6000000 and filo in ('B', 'K', 'M', 'O')"},
      {{"e50", "CBike", "COutros"},
       "((Codigo < 5000000) or (Codigo Between 5000000 and 5999999)) and ((produtos.filo = 'M'))",
       "codigo < 6000000 and filo = 'M'"},
      {{"eNO", "e90"}, "((Codigo Between 9000000 and 9999999)) and (" + kAllFamilies + ")",
       "codigo between 9000000 and 9999999 and filo in ('B', 'K', 'M', 'O')"},
      {{"eNO", "e50", "e60", "e70", "e80", "e90"},
       "((Codigo Between 5000000 and 5999999) or (Codigo Between 6000000 and 6999999) or (Codigo Between 7000000 "
       "and 7999999) or (Codigo Between 8000000 and 8999999) or (Codigo Between 9000000 and 9999999)) and (" +
           kAllFamilies + ")",
       "codigo between 5000000 and 9999999 and filo in ('B', 'K', 'M', 'O')"},
  };
  for (const Case& c : cases) {
    // Each case starts again from the initial boxes, since the clicks of the previous case would
    // otherwise add up with its own.
    session_ = std::make_unique<MainScreenSession>(dorval(), "SYSDBA");
    for (const char* name : c.clicks) click(s().control<QCheckBox>(name));
    EXPECT_EQ(sql(), listSql(c.condition));
    EXPECT_EQ(sorted(s().listedCodes()), sorted(codesWhere(dorval(), c.where))) << c.condition.toStdString();
    EXPECT_FALSE(s().listedCodes().contains(10000000));
    EXPECT_TRUE(s().boxes.empty());
  }
}

TEST_F(MainScreen, NoTickedBoxInAGroupGivesAnEmptyListWithoutAMessage) {
  // The second group needs only eNO because it is the one code box ticked at the start; with it
  // gone, none of the six is left.
  for (const std::vector<const char*>& group : {std::vector<const char*>{"CBike", "CMoto", "COutros"}, {"eNO"}}) {
    session_ = std::make_unique<MainScreenSession>(dorval(), "SYSDBA");
    // Without rows at the start, the empty list checked below would prove nothing.
    ASSERT_FALSE(s().listedCodes().isEmpty());
    for (const char* name : group) click(s().control<QCheckBox>(name));
    // The query is closed, not merely empty, so listedCodes() would return an empty list here too.
    EXPECT_FALSE(screen().Qry_Produtos.Active());
    EXPECT_EQ(screen().Grade->model()->rowCount(), 0);
    EXPECT_EQ(screen().eEstoque->text(), QString());
    EXPECT_TRUE(s().boxes.empty());
    // Ticking a box again brings the list back.
    click(s().control<QCheckBox>(group.front()));
    EXPECT_FALSE(s().listedCodes().isEmpty());
  }
}

TEST_F(MainScreen, ABranchChosenInCcdsReconnectsToItsDatabase) {
  const QString lumares = set_->branch(BranchId::Lumares);
  QTest::keyClick(screen().CCDS, Qt::Key_Down);  // DORVAL -> LUMARES
  EXPECT_EQ(screen().CCDS->currentIndex(), 1);
  EXPECT_EQ(screen().AIBZEL.DatabaseName(), BranchPath(BranchId::Lumares));
  EXPECT_EQ(sorted(s().listedCodes()),
            sorted(codesWhere(lumares, "codigo < 5000000 and filo in ('B', 'K', 'M', 'O')")));
  EXPECT_FALSE(s().listedCodes().contains(4999999)) << "the border codes are the head office's";
  // Stock is the branch's own.
  moveTo(50000);
  // The displayed stock is compared with a direct query on the chosen branch, so a screen still
  // showing the head office's figure fails unless both happen to be equal.
  EXPECT_EQ(screen().Qry_Produtos.FieldByName("ESTOQUE_ATUAL").AsInteger(),
            set_->queryValue(lumares, "select estoque_atual from produtos where codigo = 50000").toInt());
  // Confirms that the two databases really hold different stock in total, which the single product
  // above cannot show.
  EXPECT_NE(set_->queryValue(lumares, "select sum(estoque_atual) from produtos").toLongLong(),
            set_->queryValue(dorval(), "select sum(estoque_atual) from produtos").toLongLong());
  EXPECT_TRUE(s().boxes.empty());
}

TEST_F(MainScreen, EnterInTheSearchBoxMovesToTheFirstMatchWithoutNarrowing) {
  const int rows = screen().Qry_Produtos.RecordCount();
  // Leaves the cursor on a known product other than the one searched for, so that arriving at
  // 50001 must come from the search.
  moveTo(4999999);
  search(0, "50001");  // Código
  EXPECT_EQ(s().codeAtCursor(), 50001);
  EXPECT_EQ(screen().Qry_Produtos.RecordCount(), rows);
  EXPECT_EQ(screen().window()->focusWidget(), screen().Grade);

  const QString name = screen().Qry_Produtos.FieldByName("NOME").AsString();
  moveTo(4999999);
  search(2, name.left(4));  // Nome, a prefix, letter case counting
  EXPECT_TRUE(screen().Qry_Produtos.FieldByName("NOME").AsString().startsWith(name.left(4)));
  // Notes which product stands first in the current order, as the two failing searches below are
  // recognised by ending on it.
  screen().Qry_Produtos.First();
  const int first = s().codeAtCursor();
  moveTo(4999999);
  search(2, name.left(4).toLower());
  EXPECT_EQ(s().codeAtCursor(), first) << "no match leaves the first row current";
  moveTo(4999999);
  // A text that is no whole number, typed for the integer field CODIGO, has to end like any search
  // without a match: first row current, same row count, no message box.
  search(0, "123abc");
  EXPECT_EQ(s().codeAtCursor(), first);
  EXPECT_EQ(screen().Qry_Produtos.RecordCount(), rows);
  EXPECT_TRUE(s().boxes.empty());
}

TEST_F(MainScreen, EscClearsTheSearchBoxAndEnterInAnEmptyBoxReloads) {
  QTest::keyClicks(screen().eValor, "AMORT");
  // The box now disagrees with the loaded statement. That makes a reload visible: 'M' is still in
  // the SQL after Esc and gone only after Enter.
  screen().CMoto->setChecked(false);  // from code: no reload by itself
  QTest::keyClick(screen().eValor, Qt::Key_Escape);
  EXPECT_EQ(screen().eValor->text(), QString());
  EXPECT_TRUE(sql().contains("'M'")) << "Esc does not reload";
  QTest::keyClick(screen().eValor, Qt::Key_Return);
  EXPECT_FALSE(sql().contains("'M'"));
  EXPECT_EQ(sorted(s().listedCodes()), sorted(codesWhere(dorval(), "codigo < 5000000 and filo in ('B', 'K', 'O')")));
}

TEST_F(MainScreen, F3AnywhereAndEscInTheGridFocusTheSearchBox) {
  QWidget* window = screen().window();
  screen().Grade->setFocus();
  // In the grid Esc moves the focus, whereas in the search box itself it clears the text.
  QTest::keyClick(screen().Grade, Qt::Key_Escape);
  EXPECT_EQ(window->focusWidget(), screen().eValor);
  for (QWidget* where : {static_cast<QWidget*>(screen().Grade), static_cast<QWidget*>(screen().CCDS),
                         static_cast<QWidget*>(screen().CBike)}) {
    where->setFocus();
    QTest::keyClick(where, Qt::Key_F3);
    EXPECT_EQ(window->focusWidget(), screen().eValor) << where->objectName().toStdString();
  }
  // Not from the host's own controls beside the screen.
  QLineEdit hostEdit(&s().host);
  // A child added to a window that is already visible stays hidden until shown, and a hidden edit
  // could not take the focus this check depends on.
  hostEdit.show();
  hostEdit.setFocus();
  QTest::keyClick(&hostEdit, Qt::Key_F3);
  EXPECT_EQ(window->focusWidget(), &hostEdit);
  // Choosing a search field sends the user on to the search box.
  screen().Grade->setFocus();
  // The field is changed by a key press, as a user does it, and the index moving from 0 to 1 shows
  // that the key was taken before the focus moved on.
  QTest::keyClick(screen().cCampos, Qt::Key_Down);
  EXPECT_EQ(screen().cCampos->currentIndex(), 1);
  EXPECT_EQ(window->focusWidget(), screen().eValor);
}

TEST_F(MainScreen, TabGoesFromTheSearchThroughTheCommandsAndFiltersPastTheReadOnlyBoxes) {
  screen().eValor->setFocus();
  QStringList stops;
  // Walks the focus until it is back at the search box, which is then the last of the 22 expected
  // stops. The bound of 40 ends the loop when the chain never returns there.
  do {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    stops << QApplication::focusWidget()->objectName();
  } while (QApplication::focusWidget() != screen().eValor && stops.size() < 40);
  EXPECT_EQ(stops, QStringList({"btNovo", "AdvGlowButton1", "btProm", "btMontagem", "BtImprimir", "btPrivilegios", "btFiltro",
                                "AdvGlowButton4", "eNO", "e50", "e60", "e70", "e80", "e90", "CBike", "CMoto", "COutros",
                                "CCDS", "Button1", "Grade", "cCampos",
                                "eValor"}));
}

TEST_F(MainScreen, OnTheWebServerNothingIsListedUntilASearchWhichAsksForTheMatchingRows) {
  LocalHttpServer server;  // accepts the login and answers every statement with no rows
  server.server().Post("/izelwebserver.dll/login",
                       [](const httplib::Request&, httplib::Response& r) { r.set_content("true", "text/html"); });
  server.server().Post("/izelwebserver.dll/sql", [](const httplib::Request&, httplib::Response& r) {
    // An answer with no rows still has to describe its columns, so the product fields are defined
    // and the set is created before it is written as XML.
    DataSet none;
    defineProductFields(none);
    none.CreateDataSet();
    r.set_content(none.saveToXml().toStdString(), "text/xml");
  });
  server.start();
  EditedSettings web(set_->iniPath(), "WebServerActive=0", "WebServerActive=1\nURLBase=" + server.url());
  // The fixture's session was opened under the unedited settings, so it is closed and a new one
  // opened after the edit to get the screen in web mode.
  session_.reset();
  session_ = std::make_unique<MainScreenSession>(dorval(), "SYSDBA");
  EXPECT_TRUE(PluginState.WebMode);
  EXPECT_FALSE(screen().Grupo->isVisibleTo(&screen()));
  EXPECT_FALSE(screen().Qry_Produtos.Active());
  click(screen().CMoto);
  QTest::keyClick(screen().CCDS, Qt::Key_Down);
  EXPECT_FALSE(screen().Qry_Produtos.Active()) << "boxes and branches load nothing";
  EXPECT_TRUE(s().boxes.empty());
  search(2, "PNEU");  // Nome; the boxes take no part
  // CMoto was unticked above, yet neither the family nor the code condition appears: only the
  // typed prefix with a trailing % and the order by the searched field.
  EXPECT_EQ(sql(), "Select " + kColumns + "\nFrom Produtos Where \nNOME Like 'PNEU%' Order by NOME\n");
}

TEST_F(MainScreen, TitleClicksSortAscendingDescendingAscendingKeepingTheProduct) {
  DataSet& list = screen().Qry_Produtos;
  const QList<int> loaded = s().listedCodes();
  // The ends of the loaded list tell the sort direction: ascending puts the lowest code first,
  // descending the highest.
  const int lowest = *std::min_element(loaded.begin(), loaded.end());
  const int highest = *std::max_element(loaded.begin(), loaded.end());
  moveTo(50001);
  // Three clicks show that the title switches between two directions and has no unsorted third
  // state. The cursor must stay on 50001 although its row moves each time.
  for (int expectedFirst : {lowest, highest, lowest}) {
    clickTitle("CODIGO");
    EXPECT_EQ(s().codeAtCursor(), 50001);
    EXPECT_EQ(s().listedCodes().first(), expectedFirst);
    EXPECT_EQ(list.RecordCount(), loaded.size());
  }
  clickTitle("NOME");
  EXPECT_EQ(list.IndexName(), "IDX_NOME");
  // The last click on CODIGO sorted ascending. A direction carried over from that column and
  // flipped would be descending here, so a new column has to start on its own.
  EXPECT_FALSE(list.IndexDefs().front().descending);
  EXPECT_EQ(s().codeAtCursor(), 50001);
  clickTitle("NOME");
  EXPECT_TRUE(list.IndexDefs().front().descending);
  EXPECT_EQ(s().codeAtCursor(), 50001);
  EXPECT_TRUE(s().boxes.empty());
}

TEST_F(MainScreen, TheStockBoxShowsOwnStockUpTo50000AndTheFamilyTotalAbove) {
  moveTo(50000);
  // The product's own figure, read from its row. A family total would be 7 higher because of the
  // copy added for reference 50000.
  const int own = screen().Qry_Produtos.FieldByName("ESTOQUE_ATUAL").AsInteger();
  EXPECT_EQ(screen().eEstoque->text(), QString::number(own)) << "its copy's 7 not counted";
  moveTo(50001);
  const qlonglong family =
      set_->queryValue(dorval(), "select sum(estoque_atual) from produtos where codigo_referencia = 50001").toLongLong();
  // Makes sure the expected total differs from the product's own stock by exactly the copy's 11,
  // so the next check can tell the two rules apart.
  EXPECT_EQ(family, screen().Qry_Produtos.FieldByName("ESTOQUE_ATUAL").AsInteger() + 11);
  EXPECT_EQ(screen().eEstoque->text(), QString::number(family));
  EXPECT_TRUE(s().boxes.empty());
}

TEST_F(MainScreen, CellColoursFollowTheRows) {
  DataGrid* grid = screen().Grade;
  // Makes the product current and asks the grid for the cell's colours without drawing it. RecNo
  // counts from 1 and model rows from 0, hence the subtraction.
  const auto paramsAt = [&](int code, int column, bool highlighted) {
    moveTo(code);
    const int record = screen().Qry_Produtos.RecNo() - 1;
    return grid->cellParams(grid->model()->index(record, column), grid->font(), highlighted);
  };
  const QColor grey(227, 227, 227), maroon(128, 0, 0);
  // Plain rows alternate white and light grey by record number.
  screen().Qry_Produtos.First();
  // Model row 0 is record 1, so the odd records are grey and the even ones white.
  CellParams first = grid->cellParams(grid->model()->index(0, 2), grid->font(), false);
  CellParams second = grid->cellParams(grid->model()->index(1, 2), grid->font(), false);
  EXPECT_EQ(first.background, grey) << "record 1 is odd";
  EXPECT_EQ(second.background, QColor(Qt::white));

  CellParams red = paramsAt(1999990, 2, false);
  EXPECT_EQ(red.background, QColor(Qt::red));
  EXPECT_EQ(red.fontColor, maroon) << "NOVIDADES 200 with an observation";
  CellParams redOnly = paramsAt(1999991, 2, false);
  EXPECT_EQ(redOnly.background, QColor(Qt::red));
  EXPECT_EQ(redOnly.fontColor, QColor(Qt::white)) << "4 characters once trimmed";
  // An observation alone changes the font but not the background, here checked in another column
  // than the red rows.
  CellParams observed = paramsAt(1999992, 5, false);
  EXPECT_EQ(observed.fontColor, maroon);
  EXPECT_NE(observed.background, QColor(Qt::red));
  // The same cell that was red with maroon text above: highlighting overrides both colours.
  CellParams selected = paramsAt(1999990, 2, true);
  EXPECT_EQ(selected.background, QColor(Qt::blue));
  EXPECT_EQ(selected.fontColor, QColor(Qt::white));
}

}  // namespace
}  // namespace mercalis::test
