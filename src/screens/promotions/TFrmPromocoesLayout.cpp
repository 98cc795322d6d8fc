// The controls of "Controle de Tabelas Promocionais".
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/grid/DataGrid.h"
#include "platform/widgets/Named.h"
#include "screens/promotions/CodeRanges.h"
#include "screens/promotions/TFrmPromocoes.h"

namespace mercalis {
namespace {

// Inside a QDialog push buttons are auto-default, so Enter in a line edit could press one. Turning
// that off leaves Enter to the event filter.
QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
  auto* b = named(new QPushButton(caption, parent), name);
  b->setAutoDefault(false);
  return b;
}

}  // namespace

// Gives the control pointers their values, so it must run before connectControls and
// setButtonsEnabled, which use them unchecked.
void TFrmPromocoes::buildControls() {
  setWindowTitle(QStringLiteral("Controle de Tabelas Promocionais"));
  resize(980, 560);

  eTabelas = named(new QComboBox(this), "eTabelas");
  QFont bold = eTabelas->font();
  bold.setBold(true);
  eTabelas->setFont(bold);
  eTabelas->setMinimumWidth(160);
  eInserir = named(new QLineEdit(QStringLiteral("0"), this), "eInserir");
  // The upper limit of nine digits still fits an int.
  eInserir->setValidator(new QIntValidator(0, 999999999, eInserir));
  eInserir->setMaximumWidth(110);
  // Holds the addresses of the members so that the loop can assign them: faixa 5 fills boxes[0],
  // which is e50, and faixa 9 fills boxes[4], which is e90. rangeBoxes() may be called only after
  // this loop.
  QCheckBox** boxes[] = {&e50, &e60, &e70, &e80, &e90};
  // The label set here also has a meaning: rangeBoxClick takes a box that still shows its
  // rangeLabel as one without a copy.
  for (int faixa = 5; faixa <= 9; ++faixa) {
    *boxes[faixa - 5] = new QCheckBox(rangeLabel(faixa), this);
    (*boxes[faixa - 5])->setObjectName(QStringLiteral("e%1").arg(faixa * 10));
  }

  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral("Tabelas"), this));
  top->addWidget(eTabelas);
  top->addSpacing(16);
  top->addWidget(new QLabel(QStringLiteral("Inserir produto"), this));
  top->addWidget(eInserir);
  for (QCheckBox* box : rangeBoxes()) top->addWidget(box);
  top->addStretch(1);

  Grade = named(new DataGrid(this), "Grade");
  std::vector<GridColumn> columns{GridColumn(QStringLiteral("Codigo"), QStringLiteral("Código"), 70),
                                  GridColumn(QStringLiteral("Nome"), QStringLiteral("Produto"), 300)};
  columns[0].alignment = Qt::AlignCenter;
  // Adds eight columns after Codigo and Nome: Valor1 to Valor4 at positions 2 to 5, Quant1 to
  // Quant4 at 6 to 9.
  for (const char* prefix : {"Valor", "Quant"})
    for (int i = 1; i <= 4; ++i) columns.emplace_back(QLatin1String(prefix) + QString::number(i), QString(), 70);
  Grade->setColumns(std::move(columns));
  // The grid now refers to a member of this dialog; the destructor undoes the link.
  Grade->setDataSet(&Qry_Itens);
  Grade->OnGetCellParams = [this](CellParams& cell) { GradeGetCellParams(cell); };

  // Qt's default tab order follows creation, so these controls are made in the order in which the
  // bottom row shows them.
  cCampos = named(new QComboBox(this), "cCampos");
  eValor = named(new QLineEdit(this), "eValor");
  btNovo = button(this, "btNovo", QStringLiteral("&Novo"));
  btInserir = button(this, "btInserir", QStringLiteral("&Inserir Item"));
  AdvGlowButton3 = button(this, "AdvGlowButton3", QStringLiteral("E&xcluir Item"));
  btExcluir = button(this, "btExcluir", QStringLiteral("Excluir &Tabela"));
  btLimpar = button(this, "btLimpar", QStringLiteral("&Limpar Tabela"));
  btPromocoes = button(this, "btPromocoes", QStringLiteral("&Promoções"));
  AdvGlowButton1 = button(this, "AdvGlowButton1", QStringLiteral("&Relatórios"));

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(cCampos);
  bottom->addWidget(eValor, 1);
  for (QPushButton* b : {btNovo, btInserir, AdvGlowButton3, btExcluir, btLimpar, btPromocoes, AdvGlowButton1})
    bottom->addWidget(b);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  // The stretch of 1 gives the spare height to the grid; the two rows keep their own height.
  layout->addWidget(Grade, 1);
  layout->addLayout(bottom);
}

}  // namespace mercalis
