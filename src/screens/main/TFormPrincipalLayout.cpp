// The controls of the main screen, with their captions, as the screen declares them.
#include <QAction>
#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/grid/DataGrid.h"
#include "platform/widgets/DBEdit.h"
#include "platform/widgets/Named.h"
#include "platform/widgets/UpperCase.h"
#include "plugin/Branch.h"
#include "screens/main/ProductFields.h"
#include "screens/main/ProductGridColumns.h"
#include "screens/main/TFormPrincipal.h"

namespace mercalis {
namespace {

// Builds the controls of the main screen in three parts: the detail panel with its filters and
// branch choice, the product grid with its quick-edit box, and the bottom bar. The detail edits
// and the grid share Qry_Produtos. The widgets are kept in members that the loading, search and
// rights code reads later, so the build methods must run before that code. CCDS and cCampos are
// read by position, which ties the order of their items to the branch and field lists.
QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption, bool ticked) {
  auto* box = named(new QCheckBox(caption, parent), name);
  box->setChecked(ticked);
  return box;
}

// Captions carry their Alt+letter (the "&"), one letter per button of the bar.
QToolButton* commandButton(QWidget* parent, const char* name, const QString& caption) {
  auto* button = named(new QToolButton(parent), name);
  button->setText(caption);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  button->setMinimumWidth(60);  // with the search box and the pending count, the bar holds them all at 1024 wide
  return button;
}

// The menu owns the action it creates, so the pointer is valid as long as the menu lives.
QAction* menuEntry(QMenu* menu, const char* name, const QString& caption) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(QLatin1String(name));
  return action;
}

// Captions above their controls, side by side. A control with a stretch takes the room that
// is left; the others keep their width (at least their caption's).
struct Labelled {
  QString caption;
  QWidget* control;
  int stretch = 0;
};

// Each control needs its parent and its object name beforehand: the label is created in the same
// parent and named after the control, so DBEdit1 gets lbDBEdit1.
QHBoxLayout* labelledRow(std::initializer_list<Labelled> items) {
  auto* row = new QHBoxLayout;
  for (const Labelled& item : items) {
    auto* label = new QLabel(item.caption, item.control->parentWidget());
    label->setObjectName(QStringLiteral("lb") + item.control->objectName());
    label->setBuddy(item.control);
    // The wider of the two wins: a control with a minimum of 30 under a caption 42 pixels wide is
    // fixed at 42. A minimum width set after this call would therefore not be taken into account.
    if (item.stretch == 0)
      item.control->setFixedWidth(qMax(item.control->minimumWidth(), label->sizeHint().width()));
    auto* pair = new QVBoxLayout;
    pair->setSpacing(1);
    pair->addWidget(label);
    pair->addWidget(item.control);
    row->addLayout(pair, item.stretch);
  }
  row->addStretch();  // a row without a stretching control keeps to the left
  return row;
}

}  // namespace

void TFormPrincipal::buildTopPanel() {
  AdvPanel1 = named(new QFrame(this), "AdvPanel1");
  AdvPanel1->setFrameShape(QFrame::StyledPanel);
  auto* panel = new QHBoxLayout(AdvPanel1);

  // Ties an edit to one field of the list's query by name. The width is only a minimum here;
  // labelledRow makes it a fixed width unless the edit is given a stretch.
  auto dbEdit = [this](const char* name, const char* field, int width) {
    auto* edit = named(new DBEdit(AdvPanel1), name);
    edit->setDataSet(&Qry_Produtos);
    edit->setDataField(QLatin1String(field));
    edit->setMinimumWidth(width);
    return edit;
  };
  DBEdit1 = dbEdit("DBEdit1", "CODIGO_REFERENCIA", 70);
  DBEdit3 = dbEdit("DBEdit3", "NOME", 140);
  DBEdit6 = dbEdit("DBEdit6", "TIPO", 90);
  DBEdit7 = dbEdit("DBEdit7", "COR", 40);
  DBEdit4 = dbEdit("DBEdit4", "ULTIMA_CHEGADA", 80);
  DBEdit5 = dbEdit("DBEdit5", "QTDADE_CHEGADA", 60);
  DBEdit8 = dbEdit("DBEdit8", "PRECO_FABRICA", 70);
  DBEdit9 = dbEdit("DBEdit9", "CUSTO_FILIAL", 70);
  DBEdit10 = dbEdit("DBEdit10", "CAT", 40);
  DBEdit11 = dbEdit("DBEdit11", "FILO", 30);
  DBEdit12 = dbEdit("DBEdit12", "UNIDADE", 50);
  DBEdit2 = dbEdit("DBEdit2", "Preco_Site", 60);
  DBEdit13 = dbEdit("DBEdit13", "ORIGEM_PRODUTO", 45);
  // With a W of 11 pixels the limit is 30 * 11 + 12 = 342 pixels. It follows the font, so a larger
  // font widens both edits.
  for (DBEdit* text : {DBEdit3, DBEdit6})  // room for a whole name or type (30 capitals), no more
    text->setMaximumWidth(text->fontMetrics().horizontalAdvance(QString(30, QLatin1Char('W'))) + 12);
  // A plain edit instead of a DBEdit, because its text is not always a field of the row:
  // refreshStock writes either the product's own stock or the sum of its family.
  eEstoque = named(new QLineEdit(AdvPanel1), "eEstoque");
  eEstoque->setReadOnly(true);
  eEstoque->setFocusPolicy(Qt::ClickFocus);  // like the detail edits: no stop of the Tab key
  eEstoque->setMinimumWidth(60);

  // The name and the stock on the first row, what kind of product on the second, its arrival,
  // prices and units on the third: the name and the type get the room of a whole 30-character
  // text even at 1024 pixels.
  auto* detail = new QVBoxLayout;
  detail->addLayout(labelledRow({{QStringLiteral("Cód. Normal"), DBEdit1},
                                 {QStringLiteral("Nome"), DBEdit3, 1},
                                 {QStringLiteral("Estoque"), eEstoque}}));
  detail->addLayout(labelledRow({{QStringLiteral("Tipo"), DBEdit6, 1},
                                 {QStringLiteral("Cor"), DBEdit7},
                                 {QStringLiteral("Cat"), DBEdit10},
                                 {QStringLiteral("Filo"), DBEdit11},
                                 {QStringLiteral("Unidade"), DBEdit12},
                                 {QStringLiteral("Origem"), DBEdit13}}));
  detail->addLayout(labelledRow({{QStringLiteral("Últ. Chegada"), DBEdit4},
                                 {QStringLiteral("Qde. Chegada"), DBEdit5},
                                 {QStringLiteral("Vlr. Fábrica"), DBEdit8},
                                 {QStringLiteral("Custo Filial"), DBEdit9},
                                 {QStringLiteral("Vlr. Site"), DBEdit2}}));
  // Takes up spare height, so that the three rows stay together at the top.
  detail->addStretch();
  panel->addLayout(detail, 1);

  // CarregarProdutos reads these ticks when it builds the list's SQL, so the starting choice is
  // normal products only. It also hides the whole group on the web server, where only a search
  // lists products.
  Grupo = named(new QGroupBox(QStringLiteral(" Tipo do Produto "), AdvPanel1), "Grupo");
  eNO = checkBox(Grupo, "eNO", QStringLiteral("Normal"), true);
  e50 = checkBox(Grupo, "e50", QStringLiteral("50.000"), false);
  e60 = checkBox(Grupo, "e60", QStringLiteral("60.000"), false);
  e70 = checkBox(Grupo, "e70", QStringLiteral("70.000"), false);
  e80 = checkBox(Grupo, "e80", QStringLiteral("80.000"), false);
  e90 = checkBox(Grupo, "e90", QStringLiteral("90.000"), false);
  auto* types = new QGridLayout(Grupo);
  QCheckBox* const typeBoxes[] = {eNO, e50, e60, e70, e80, e90};
  // For example, e70 has i = 3: row 3 % 3 = 0 and column 3 / 3 = 1, the top of the second column.
  for (int i = 0; i < 6; ++i) types->addWidget(typeBoxes[i], i % 3, i / 3);  // down, then across
  panel->addWidget(Grupo);

  AdvGroupBox1 = named(new QGroupBox(QStringLiteral(" Filo"), AdvPanel1), "AdvGroupBox1");
  // All three start ticked, and CarregarProdutos passes them on as the family choice of the list.
  CBike = checkBox(AdvGroupBox1, "CBike", QStringLiteral("Bicicleta"), true);
  CMoto = checkBox(AdvGroupBox1, "CMoto", QStringLiteral("Moto"), true);
  COutros = checkBox(AdvGroupBox1, "COutros", QStringLiteral("Outros"), true);
  auto* families = new QVBoxLayout(AdvGroupBox1);
  families->setSpacing(0);
  for (QCheckBox* box : {CBike, CMoto, COutros}) families->addWidget(box);
  panel->addWidget(AdvGroupBox1);

  CCDS = named(new QComboBox(AdvPanel1), "CCDS");
  // The position of an item is used as an index into mainScreenBranches(), to connect and to look
  // up rights, so the names must come in that same order and the combo must not be sorted.
  CCDS->addItems(mainScreenBranchNames());
  CCDS->setCurrentIndex(0);
  Button1 = named(new QPushButton(QStringLiteral("&ok"), AdvPanel1), "Button1");
  Button1->setFixedWidth(40);
  auto* branch = new QVBoxLayout;
  QHBoxLayout* choice = labelledRow({{QStringLiteral("CD"), CCDS, 1}});
  // Aligned to the bottom, the button is level with the combo box and not with the caption above
  // it.
  choice->addWidget(Button1, 0, Qt::AlignBottom);
  branch->addLayout(choice);

  // The legend of the red rows.
  Shape1 = named(new QFrame(AdvPanel1), "Shape1");
  // A child widget does not paint its Window colour unless it fills its own background; without
  // this the red would not show.
  Shape1->setAutoFillBackground(true);
  QPalette red = Shape1->palette();
  // Red here and white for the text below repeat the colours that GradeGetCellParams gives a row
  // whose NOVIDADES is 200. Change them together, or the legend no longer matches the grid.
  red.setColor(QPalette::Window, Qt::red);
  Shape1->setPalette(red);
  Label14 = named(new QLabel(QStringLiteral("Não Comprar"), Shape1), "Label14");
  QPalette white = Label14->palette();
  white.setColor(QPalette::WindowText, Qt::white);
  Label14->setPalette(white);
  QFont bold = Label14->font();
  bold.setBold(true);
  Label14->setFont(bold);
  Label14->setAlignment(Qt::AlignCenter);
  (new QHBoxLayout(Shape1))->addWidget(Label14);
  branch->addWidget(Shape1);
  panel->addLayout(branch);
}

void TFormPrincipal::buildGrid() {
  Grade = named(new DataGrid(this), "Grade");
  Grade->setToolTip(QStringLiteral("Tecle F2 para alterar"));
  Grade->setColumns(productGridColumns());
  Grade->setDataSet(&Qry_Produtos);
  Grade->horizontalHeader()->setSectionsMovable(true);
  // A header view reports clicks on its titles only while its sections are clickable.
  Grade->horizontalHeader()->setSectionsClickable(true);
  // The colour rules stay in the form because they use its cached fields and observation marks.
  // They are asked cell by cell, so they must stay cheap.
  Grade->OnGetCellParams = [this](CellParams& params) { GradeGetCellParams(params); };
  // The column is looked up by field name, so this has to follow setColumns.
  Grade->setStartColumn(Grade->findColumn(QStringLiteral("NOME")));  // the product, not its OBS mark
  Grade->fitColumnsToContents();  // the titles, until a list is loaded

  // The quick-edit box floats over the grid while an edit runs.
  Edit2 = named(new QLineEdit(this), "Edit2");
  // Starts from the box's own palette, so that only the background of the text changes.
  QPalette yellow = Edit2->palette();
  yellow.setColor(QPalette::Base, QColor(255, 255, 185));
  Edit2->setPalette(yellow);
  setUpperCaseTyping(*Edit2);
  // Without this the box would appear together with the screen, as child widgets do. It is a child
  // of the form and is put in no layout here, which leaves it free to be placed over a cell.
  Edit2->hide();
}

void TFormPrincipal::buildBottomBar() {
  eBarra = named(new QFrame(this), "eBarra");
  eBarra->setFrameShape(QFrame::StyledPanel);
  auto* bar = new QHBoxLayout(eBarra);
  bar->setContentsMargins(4, 2, 4, 2);

  cCampos = named(new QComboBox(eBarra), "cCampos");
  cCampos->setFixedWidth(94);
  // The names the filter dialog lists, in the list's field order; the open list shows them whole.
  for (const ProductField& field : productFields()) cCampos->addItem(productFieldTitle(field.name));
  cCampos->view()->setMinimumWidth(cCampos->view()->sizeHintForColumn(0) +
                                   cCampos->view()->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8);
  cCampos->setCurrentIndex(0);
  eValor = named(new QLineEdit(eBarra), "eValor");
  eValor->setMinimumWidth(180);
  bar->addWidget(cCampos);
  bar->addWidget(eValor);

  btNovo = commandButton(eBarra, "btNovo", QStringLiteral("&Cadastro"));
  MenuCadastro = named(new QMenu(btNovo), "MenuCadastro");
  QMenu* novo = named(MenuCadastro->addMenu(QStringLiteral("Cadastrar Novo Produto")), "MenuCadastrarNovoProduto");
  CadastrarNovoProduto1 = novo->menuAction();
  CadastrarNovoProduto1->setObjectName(QStringLiteral("CadastrarNovoProduto1"));
  NovoProduto1 = menuEntry(novo, "NovoProduto1", QStringLiteral("Novo Produto"));
  AvulsoImportandodaDorval1 =
      menuEntry(novo, "AvulsoImportandodaDorval1", QStringLiteral("Avulso (Importando da Dorval)"));
  AlterarProdutoSelecionado1 =
      menuEntry(MenuCadastro, "AlterarProdutoSelecionado1", QStringLiteral("Alterar Produto Selecionado"));
  AlterarObservaes1 = menuEntry(MenuCadastro, "AlterarObservaes1", QStringLiteral("Alterar Observações"));
  btNovo->setMenu(MenuCadastro);
  btNovo->setPopupMode(QToolButton::InstantPopup);  // the face opens the menu
  // The style draws this menu's arrow inside the face: room for it beside the caption.
  btNovo->setMinimumWidth(btNovo->sizeHint().width() + btNovo->style()->pixelMetric(QStyle::PM_MenuButtonIndicator));

  AdvGlowButton1 = commandButton(eBarra, "AdvGlowButton1", QStringLiteral("&Exibir"));
  MenuExibir = named(new QMenu(AdvGlowButton1), "MenuExibir");
  abelasPromocionais1 = menuEntry(MenuExibir, "abelasPromocionais1", QStringLiteral("Visualizar Promoções"));
  EstoqueporCDs1 = menuEntry(MenuExibir, "EstoqueporCDs1", QStringLiteral("Estoque por CD's"));
  AdvGlowButton1->setMenu(MenuExibir);
  AdvGlowButton1->setPopupMode(QToolButton::MenuButtonPopup);

  btProm = commandButton(eBarra, "btProm", QStringLiteral("&Tabelas"));
  btMontagem = commandButton(eBarra, "btMontagem", QStringLiteral("&Montag."));
  BtImprimir = commandButton(eBarra, "BtImprimir", QStringLiteral("&Imagem"));
  btPrivilegios = commandButton(eBarra, "btPrivilegios", QStringLiteral("&Privilégios"));
  btFiltro = commandButton(eBarra, "btFiltro", QStringLiteral("&Filtrar"));
  btFiltro->setCheckable(true);  // pressed while a filter is on
  AdvGlowButton4 = commandButton(eBarra, "AdvGlowButton4", QStringLiteral("C&ampos"));
  for (QToolButton* button : {btNovo, AdvGlowButton1, btProm, btMontagem, BtImprimir, btPrivilegios, btFiltro,
                              AdvGlowButton4})
    bar->addWidget(button);
  bar->addStretch();
}

void TFormPrincipal::buildStatusLine() {
  StatusBar1 = named(new QStatusBar(this), "StatusBar1");
  StatusBar1->setSizeGripEnabled(false);
  lLista = named(new QLabel(StatusBar1), "lLista");
  StatusBar1->addWidget(lLista, 1);
}

}  // namespace mercalis
