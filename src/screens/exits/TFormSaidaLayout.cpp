// The controls of the stock-exit screen, with their captions.
#include <QFrame>
#include <QFontMetrics>
#include <algorithm>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "platform/grid/DataGrid.h"
#include "screens/exits/TFormSaida.h"

namespace mercalis {
namespace {

// A control, created with its arguments and named like its member.
template <typename W, typename... Args>
W* control(const char* name, Args&&... args) {
  // The arguments go straight to the widget's constructor, so they follow its order: a label takes
  // its text and then its parent, an edit box just its parent.
  auto* widget = new W(std::forward<Args>(args)...);
  widget->setObjectName(QLatin1String(name));
  return widget;
}

// The "0,00" is only a start value: the constructor ends with CalcularTotais, which overwrites it
// before the dialog can be shown.
QLabel* figure(QWidget* parent, const char* name) {
  auto* label = control<QLabel>(name, QStringLiteral("0,00"), parent);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label->setMinimumWidth(90);
  label->setFrameShape(QFrame::StyledPanel);
  return label;
}

// Works on a copy of the font and sets it back, which keeps family and size. Returning the label
// lets the call sit inside addWidget.
QLabel* bold(QLabel* label) {
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  return label;
}

}  // namespace

void TFormSaida::defineEntryFields() {
  cdsSaidas.addField(QStringLiteral("Codigo"), FieldType::Integer).setDisplayLabel(QStringLiteral("Código"));
  cdsSaidas.addField(QStringLiteral("Quantidade"), FieldType::Integer).setDisplayLabel(QStringLiteral("Quant."));
  cdsSaidas.addField(QStringLiteral("Nome"), FieldType::String, 100).setDisplayLabel(QStringLiteral("Produtos"));
  // The patterns match those of orderText and amountText, so a price has two decimals and an
  // amount four, both in the grid and in the totals. Change them together.
  const auto money = [this](const char* name, const char* label, const char* format) {
    Field& field = cdsSaidas.addField(QLatin1String(name), FieldType::Float);
    field.setDisplayLabel(QLatin1String(label));
    field.setDisplayFormat(QLatin1String(format));
  };
  money("Pedido", "Ped.", "#,###,##0.00");
  money("Vlr_IPI", "Vlr IPI", "#,###,##0.0000");
  money("Vlr_Fin", "Vlr Fin", "#,###,##0.0000");
  money("Vlr_Frete", "Vlr Frete", "#,###,##0.0000");
  money("Vlr_ICME", "Vlr ICME", "#,###,##0.0000");
  // Holds the bare product name beside the composed "Nome". It has no column in the grid.
  cdsSaidas.addField(QStringLiteral("Nome_Produto"), FieldType::String, 30);
  // Comes after all the fields, since the dataset is created from the definitions above.
  cdsSaidas.CreateDataSet();
}

void TFormSaida::buildEntryStrip() {
  ECodigo = control<QLineEdit>("ECodigo", this);
  ECodigo->setFixedWidth(90);
  LNome2 = control<QLabel>("LNome2", this);
  LNome2->setFrameShape(QFrame::StyledPanel);
  LNome2->setMinimumWidth(420);
  // The same "0" that ECodigoEnter puts back when a new lookup starts.
  LEstoque = control<QLabel>("LEstoque", QStringLiteral("0"), this);
  LEstoque->setFrameShape(QFrame::StyledPanel);
  LEstoque->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  LEstoque->setFixedWidth(70);
  EQuantidade = control<QLineEdit>("EQuantidade", this);
  EQuantidade->setFixedWidth(70);
}

void TFormSaida::buildGrid() {
  Grade1 = control<DataGrid>("Grade1", this);
  // The screen's widths, widened where this font needs room for a seven-digit code or a bold
  // title.
  QFont titleFont = Grade1->font();
  titleFont.setBold(true);
  // Takes the larger of the given width and the measured text plus 10 pixels. If seven digits
  // measure 56, the code column becomes 66 instead of 51; if they measure 35, the 51 stands.
  const auto atLeast = [&](int width, const QString& widest, const QFont& font) {
    return std::max(width, QFontMetrics(font).horizontalAdvance(widest) + 10);
  };
  // The names must match the fields of defineEntryFields. Editing recognises "Quantidade" and
  // "Pedido" by field name, not by position, so columns can be reordered without touching it.
  Grade1->setColumns({{QStringLiteral("Codigo"), {}, atLeast(51, QStringLiteral("0000000"), Grade1->font())},
                      {QStringLiteral("Quantidade"), {}, atLeast(53, QStringLiteral("Quant."), titleFont)},
                      {QStringLiteral("Nome"), {}, 263},
                      {QStringLiteral("Pedido"), {}, 80},
                      {QStringLiteral("Vlr_IPI"), {}, 85},
                      {QStringLiteral("Vlr_Fin"), {}, 85},
                      {QStringLiteral("Vlr_Frete"), {}, 85},
                      {QStringLiteral("Vlr_ICME"), {}, 85}});
  Grade1->setDataSet(&cdsSaidas);
  Grade1->setToolTip(QStringLiteral("Digite em \"Quant.\" ou \"Ped.\" para alterar"));
}

void TFormSaida::buildTotalsPanel() {
  LLancado = control<QLabel>("LLancado", QStringLiteral("Lançado: "), this);
  LData = control<QLabel>("LData", QStringLiteral("Data: "), this);
  LTotalPedido = figure(this, "LTotalPedido");
  LTotalIPI = figure(this, "LTotalIPI");
  LTotalFin = figure(this, "LTotalFin");
  LTotalFrete = figure(this, "LTotalFrete");
  LTotalICME = figure(this, "LTotalICME");
  LPercPedido = figure(this, "LPercPedido");
  LPercIPI = figure(this, "LPercIPI");
  LPercFin = figure(this, "LPercFin");
  LPercFrete = figure(this, "LPercFrete");
  LPercICME = figure(this, "LPercICME");
  LQtdItens = control<QLabel>("LQtdItens", itemCountText(0), this);
  btExcluir = control<QPushButton>("btExcluir", QStringLiteral("&Excluir"), this);
  btLimpar = control<QPushButton>("btLimpar", QStringLiteral("&Limpar"), this);
  btBaixar = control<QPushButton>("btBaixar", QStringLiteral("&Baixar Saidas"), this);
  btImprimir = control<QPushButton>("btImprimir", QStringLiteral("&Imprimir"), this);
  // Writes no stock off: shown disabled, so nobody believes it did.
  btBaixar->setEnabled(false);
  // Push buttons in a dialog are auto-default unless told otherwise, and an Enter that no control
  // takes would then click one of them, such as "Excluir".
  for (QPushButton* button : {btExcluir, btLimpar, btBaixar, btImprimir}) button->setAutoDefault(false);
}

void TFormSaida::buildLayout() {
  auto* strip = new QGridLayout;
  const QStringList headings = {QStringLiteral("Código"), QStringLiteral("Produto"), QStringLiteral("Estoque"),
                                QStringLiteral("Qtde.")};
  for (int column = 0; column < headings.size(); ++column) strip->addWidget(new QLabel(headings[column], this), 0, column);
  strip->addWidget(ECodigo, 1, 0);
  strip->addWidget(LNome2, 1, 1);
  strip->addWidget(LEstoque, 1, 2);
  strip->addWidget(EQuantidade, 1, 3);
  // Extra width goes to the product name; code, stock and quantity keep their fixed widths.
  strip->setColumnStretch(1, 1);

  // The labels were created as children of the dialog. Adding them to this panel's layout makes
  // them children of the panel, so they move and hide with it.
  auto* panel = control<QFrame>("Panel1", this);
  panel->setFrameShape(QFrame::StyledPanel);
  auto* totals = new QGridLayout(panel);
  totals->addWidget(LLancado, 1, 0);
  totals->addWidget(LData, 2, 0);
  totals->setColumnStretch(0, 1);
  const QStringList figureHeadings = {QStringLiteral("Ped."), QStringLiteral("Vlr IPI"), QStringLiteral("Vlr Fin"),
                                      QStringLiteral("Vlr Frete"), QStringLiteral("Vlr ICME")};
  for (int column = 0; column < figureHeadings.size(); ++column) {
    auto* heading = new QLabel(figureHeadings[column], panel);
    heading->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Column 0 holds the "Lançado:" and "Data:" lines and column 1 the row titles, so the five
    // headings take columns 2 to 6.
    totals->addWidget(heading, 0, column + 2);
  }
  totals->addWidget(bold(new QLabel(QStringLiteral("Total:"), panel)), 1, 1);
  totals->addWidget(bold(new QLabel(QStringLiteral("P. Pedido:"), panel)), 2, 1);
  // Both label lists start again at column 2 and must keep the order of figureHeadings, or a
  // figure would stand under the wrong heading.
  int column = 2;
  for (QLabel* label : {LTotalPedido, LTotalIPI, LTotalFin, LTotalFrete, LTotalICME}) totals->addWidget(label, 1, column++);
  column = 2;
  for (QLabel* label : {LPercPedido, LPercIPI, LPercFin, LPercFrete, LPercICME}) totals->addWidget(label, 2, column++);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(bold(LQtdItens));
  bottom->addStretch(1);
  for (QPushButton* button : {btExcluir, btLimpar, btBaixar, btImprimir}) bottom->addWidget(button);

  // The strip and the bottom row have no owner until they are added here. The grid alone has a
  // stretch factor, so it takes the height gained when the window grows.
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(strip);
  layout->addWidget(Grade1, 1);
  layout->addWidget(panel);
  layout->addLayout(bottom);
}

}  // namespace mercalis
