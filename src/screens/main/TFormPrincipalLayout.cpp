// The controls of the main screen, with their captions, as the screen declares them.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/grid/DataGrid.h"
#include "platform/widgets/DBEdit.h"
#include "platform/widgets/UpperCase.h"
#include "plugin/Branch.h"
#include "screens/main/ProductFields.h"
#include "screens/main/ProductGridColumns.h"
#include "screens/main/TFormPrincipal.h"

namespace mercalis {
namespace {

template <typename W>
W* named(W* widget, const char* name) {
  widget->setObjectName(QLatin1String(name));
  return widget;
}

QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption, bool ticked) {
  auto* box = named(new QCheckBox(caption, parent), name);
  box->setChecked(ticked);
  return box;
}

QToolButton* commandButton(QWidget* parent, const char* name, const QString& caption) {
  auto* button = named(new QToolButton(parent), name);
  button->setText(caption);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  button->setMinimumWidth(70);
  return button;
}

QAction* menuEntry(QMenu* menu, const char* name, const QString& caption) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(QLatin1String(name));
  return action;
}

// A caption above its control, as the panel shows them.
void addLabelled(QGridLayout* grid, int row, int column, const QString& caption, QWidget* control,
                 int columnSpan = 1) {
  auto* label = new QLabel(caption, control->parentWidget());
  label->setObjectName(QStringLiteral("lb") + control->objectName());
  label->setBuddy(control);
  grid->addWidget(label, row, column, 1, columnSpan);
  grid->addWidget(control, row + 1, column, 1, columnSpan);
}

}  // namespace

void TFormPrincipal::buildTopPanel() {
  AdvPanel1 = named(new QFrame(this), "AdvPanel1");
  AdvPanel1->setFrameShape(QFrame::StyledPanel);
  auto* panel = new QHBoxLayout(AdvPanel1);

  auto dbEdit = [this](const char* name, const char* field, int width) {
    auto* edit = named(new DBEdit(AdvPanel1), name);
    edit->setDataSet(&Qry_Produtos);
    edit->setDataField(QLatin1String(field));
    edit->setMinimumWidth(width);
    return edit;
  };
  DBEdit1 = dbEdit("DBEdit1", "CODIGO_REFERENCIA", 70);
  DBEdit3 = dbEdit("DBEdit3", "NOME", 220);
  DBEdit6 = dbEdit("DBEdit6", "TIPO", 160);
  DBEdit7 = dbEdit("DBEdit7", "COR", 40);
  DBEdit4 = dbEdit("DBEdit4", "ULTIMA_CHEGADA", 80);
  DBEdit5 = dbEdit("DBEdit5", "QTDADE_CHEGADA", 60);
  DBEdit8 = dbEdit("DBEdit8", "PRECO_FABRICA", 70);
  DBEdit9 = dbEdit("DBEdit9", "CUSTO_FILIAL", 70);
  DBEdit10 = dbEdit("DBEdit10", "CAT", 40);
  DBEdit11 = dbEdit("DBEdit11", "FILO", 30);
  DBEdit12 = dbEdit("DBEdit12", "UNIDADE", 30);
  DBEdit2 = dbEdit("DBEdit2", "Preco_Site", 70);
  DBEdit13 = dbEdit("DBEdit13", "ORIGEM_PRODUTO", 40);
  eEstoque = named(new QLineEdit(AdvPanel1), "eEstoque");
  eEstoque->setReadOnly(true);
  eEstoque->setMinimumWidth(60);

  auto* detail = new QGridLayout;
  detail->setVerticalSpacing(1);
  addLabelled(detail, 0, 0, QStringLiteral("Cód. Normal"), DBEdit1);
  addLabelled(detail, 0, 1, QStringLiteral("Nome"), DBEdit3, 3);
  addLabelled(detail, 0, 4, QStringLiteral("Tipo"), DBEdit6, 2);
  addLabelled(detail, 0, 6, QStringLiteral("Cor"), DBEdit7);
  addLabelled(detail, 0, 7, QStringLiteral("Estoque"), eEstoque, 2);
  addLabelled(detail, 2, 0, QStringLiteral("Últ. Chegada"), DBEdit4);
  addLabelled(detail, 2, 1, QStringLiteral("Qde. Chegada"), DBEdit5);
  addLabelled(detail, 2, 2, QStringLiteral("Vlr. Fábrica"), DBEdit8);
  addLabelled(detail, 2, 3, QStringLiteral("Custo Filial"), DBEdit9);
  addLabelled(detail, 2, 4, QStringLiteral("Cat"), DBEdit10);
  addLabelled(detail, 2, 5, QStringLiteral("Filo"), DBEdit11);
  addLabelled(detail, 2, 6, QStringLiteral("Unidade"), DBEdit12);
  addLabelled(detail, 2, 7, QStringLiteral("Vlr. Site"), DBEdit2);
  addLabelled(detail, 2, 8, QStringLiteral("Origem"), DBEdit13);
  panel->addLayout(detail);

  Grupo = named(new QGroupBox(QStringLiteral(" Tipo do Produto "), AdvPanel1), "Grupo");
  eNO = checkBox(Grupo, "eNO", QStringLiteral("Normal"), true);
  e50 = checkBox(Grupo, "e50", QStringLiteral("50.000"), false);
  e60 = checkBox(Grupo, "e60", QStringLiteral("60.000"), false);
  e70 = checkBox(Grupo, "e70", QStringLiteral("70.000"), false);
  e80 = checkBox(Grupo, "e80", QStringLiteral("80.000"), false);
  e90 = checkBox(Grupo, "e90", QStringLiteral("90.000"), false);
  auto* types = new QGridLayout(Grupo);
  QCheckBox* const typeBoxes[] = {eNO, e50, e60, e70, e80, e90};
  for (int i = 0; i < 6; ++i) types->addWidget(typeBoxes[i], i % 2, i / 2);
  panel->addWidget(Grupo);

  AdvGroupBox1 = named(new QGroupBox(QStringLiteral(" Filo"), AdvPanel1), "AdvGroupBox1");
  CBike = checkBox(AdvGroupBox1, "CBike", QStringLiteral("Bicicleta"), true);
  CMoto = checkBox(AdvGroupBox1, "CMoto", QStringLiteral("Moto"), true);
  COutros = checkBox(AdvGroupBox1, "COutros", QStringLiteral("Outros"), true);
  auto* families = new QVBoxLayout(AdvGroupBox1);
  families->setSpacing(0);
  for (QCheckBox* box : {CBike, CMoto, COutros}) families->addWidget(box);
  panel->addWidget(AdvGroupBox1);

  auto* branch = new QGridLayout;
  CCDS = named(new QComboBox(AdvPanel1), "CCDS");
  CCDS->addItems(mainScreenBranchNames());
  CCDS->setCurrentIndex(0);
  Button1 = named(new QPushButton(QStringLiteral("ok"), AdvPanel1), "Button1");
  Button1->setMaximumWidth(40);
  addLabelled(branch, 0, 0, QStringLiteral("CD"), CCDS);
  branch->addWidget(Button1, 1, 1);

  // The legend of the red rows.
  Shape1 = named(new QFrame(AdvPanel1), "Shape1");
  Shape1->setAutoFillBackground(true);
  QPalette red = Shape1->palette();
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
  branch->addWidget(Shape1, 2, 0, 1, 2);
  panel->addLayout(branch);
  panel->addStretch();
}

void TFormPrincipal::buildGrid() {
  Grade = named(new DataGrid(this), "Grade");
  Grade->setToolTip(QStringLiteral("Tecle F2 para alterar"));
  Grade->setColumns(productGridColumns());
  Grade->setDataSet(&Qry_Produtos);
  Grade->horizontalHeader()->setSectionsMovable(true);
  Grade->horizontalHeader()->setSectionsClickable(true);
  Grade->OnGetCellParams = [this](CellParams& params) { GradeGetCellParams(params); };

  // The quick-edit box floats over the grid while an edit runs.
  Edit2 = named(new QLineEdit(this), "Edit2");
  QPalette yellow = Edit2->palette();
  yellow.setColor(QPalette::Base, QColor(255, 255, 185));
  Edit2->setPalette(yellow);
  setUpperCaseTyping(*Edit2);
  Edit2->hide();
}

void TFormPrincipal::buildBottomBar() {
  eBarra = named(new QFrame(this), "eBarra");
  eBarra->setFrameShape(QFrame::StyledPanel);
  auto* bar = new QHBoxLayout(eBarra);
  bar->setContentsMargins(4, 2, 4, 2);

  cCampos = named(new QComboBox(eBarra), "cCampos");
  cCampos->setFixedWidth(94);
  for (const ProductField& field : productFields()) cCampos->addItem(field.label);
  cCampos->setCurrentIndex(0);
  eValor = named(new QLineEdit(eBarra), "eValor");
  eValor->setMinimumWidth(200);
  bar->addWidget(cCampos);
  bar->addWidget(eValor);

  btNovo = commandButton(eBarra, "btNovo", QStringLiteral("Cadastro"));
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

  AdvGlowButton1 = commandButton(eBarra, "AdvGlowButton1", QStringLiteral("Exibir"));
  MenuExibir = named(new QMenu(AdvGlowButton1), "MenuExibir");
  abelasPromocionais1 = menuEntry(MenuExibir, "abelasPromocionais1", QStringLiteral("Visualizar Promoções"));
  EstoqueporCDs1 = menuEntry(MenuExibir, "EstoqueporCDs1", QStringLiteral("Estoque por CD's"));
  AdvGlowButton1->setMenu(MenuExibir);
  AdvGlowButton1->setPopupMode(QToolButton::MenuButtonPopup);

  btProm = commandButton(eBarra, "btProm", QStringLiteral("Tabelas"));
  btMontagem = commandButton(eBarra, "btMontagem", QStringLiteral("Montag."));
  BtImprimir = commandButton(eBarra, "BtImprimir", QStringLiteral("Imagem"));
  btPrivilegios = commandButton(eBarra, "btPrivilegios", QStringLiteral("Privilégios"));
  btFiltro = commandButton(eBarra, "btFiltro", QStringLiteral("Filtrar"));
  AdvGlowButton4 = commandButton(eBarra, "AdvGlowButton4", QStringLiteral("Campos"));
  for (QToolButton* button : {btNovo, AdvGlowButton1, btProm, btMontagem, BtImprimir, btPrivilegios, btFiltro,
                              AdvGlowButton4})
    bar->addWidget(button);
  bar->addStretch();
}

}  // namespace mercalis
