// The controls of the product editor: five pages, each with its own "&Gravar".
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/widgets/NumberEdit.h"
#include "screens/registration/FormControls.h"
#include "screens/registration/TFrmEditar.h"

namespace mercalis {
namespace {

// A combo box filled with entries would select the first one, so the index is reset and an unset
// value does not look like a choice.
QComboBox* list(QWidget* parent, const QString& name, const QStringList& entries = {}) {
  auto* box = new QComboBox(parent);
  box->setObjectName(name);
  box->addItems(entries);
  box->setCurrentIndex(-1);
  return box;
}

// Filled by position in the braces of the page builders, so the order of these members matters.
// The width is in pixels and becomes fixed.
struct Row {
  QString caption;
  QWidget* field;
  int width;
};

// Captions beside their fields, down the page, the page's "&Gravar" below them.
void formPage(QWidget* page, std::initializer_list<Row> rows, QPushButton* save) {
  // Constructed with the page, the column becomes its layout; the form is nested in it. The
  // stretch between form and button takes the spare height, which keeps the button at the bottom.
  auto* column = new QVBoxLayout(page);
  auto* form = new QFormLayout;
  form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  for (const Row& row : rows) {
    row.field->setFixedWidth(row.width);
    form->addRow(captionFor(row.caption, row.field), row.field);
  }
  column->addLayout(form);
  column->addStretch();
  column->addWidget(save, 0, Qt::AlignRight);
}

// The page is made without a parent because addTab hands it to the tab widget. Its index follows
// from the order of the calls, and F2 counts on the registration page being index 0.
QWidget* newPage(QTabWidget* pages, const char* name, const QString& title) {
  auto* page = new QWidget;
  page->setObjectName(QLatin1String(name));
  pages->addTab(page, title);
  return page;
}

}  // namespace

// The button has to belong to its page, because Alt+G searches the shown page's children for it.
// With auto-default off, Enter in a field does not trigger a save.
QPushButton* TFrmEditar::saveButton(QWidget* page, const char* name) {
  auto* button = new QPushButton(QStringLiteral("&Gravar"), page);
  button->setObjectName(QLatin1String(name));
  button->setAutoDefault(false);
  return button;
}

// The fields are created in the order they appear, which is also the order Tab follows through
// them.
void TFrmEditar::buildRegistrationPage() {
  QWidget* page = newPage(PageEditar, "DadosCadastrais", QStringLiteral("Dados Cadastrais"));
  eCodigo = NumberEdit::wholeNumber(page, "eCodigo", 8);
  eCodRef = NumberEdit::wholeNumber(page, "eCodRef", 8);
  eNome = textEdit(page, "eNome", 30);
  eTipo = textEdit(page, "eTipo", 30);
  eCor = textEdit(page, "eCor", 3);
  eClasse = textEdit(page, "eClasse", 40);
  eFilo = textEdit(page, "eFilo", 1);
  eFabricante = textEdit(page, "eFabricante", 30);  // what FABRICANTE holds, as on the new-product form
  eUnidade = textEdit(page, "eUnidade", 2);
  // loadProduct fills this one through setText, unlike the other number edits, so the column's
  // text does not pass through a double.
  eEAN = NumberEdit::wholeNumber(page, "eEAN", 13);
  eEAN->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  AdvGlowButton1 = saveButton(page, "AdvGlowButton1");
  formPage(page,
           {{QStringLiteral("Código"), eCodigo, 90},
            {QStringLiteral("Código de Referência"), eCodRef, 90},
            {QStringLiteral("Nome"), eNome, 260},
            {QStringLiteral("Tipo"), eTipo, 260},
            {QStringLiteral("Cor"), eCor, 50},
            {QStringLiteral("Classe"), eClasse, 320},
            {QStringLiteral("Filo"), eFilo, 30},
            {QStringLiteral("Fabricante"), eFabricante, 320},
            {QStringLiteral("Unidade"), eUnidade, 40},
            {QStringLiteral("Código de Barra - EAN (13)"), eEAN, 140}},
           AdvGlowButton1);
}

void TFrmEditar::buildPricePage() {
  QWidget* page = newPage(PageEditar, "ValoresMonetario", QStringLiteral("Valores Monetário"));
  eValor1 = NumberEdit::money(page, "eValor1");
  eValor2 = NumberEdit::money(page, "eValor2");
  eValor3 = NumberEdit::money(page, "eValor3");
  eValor4 = NumberEdit::money(page, "eValor4");
  eComissao = NumberEdit::money(page, "eComissao");
  eBalcao = NumberEdit::money(page, "eBalcao");
  // The four prices come from DORVAL1 to DORVAL4 and the commission is calculated on load, so they
  // are for display. eBalcao is the one value that can be typed on this page.
  for (NumberEdit* shown : {eValor1, eValor2, eValor3, eValor4, eComissao}) shown->setReadOnly(true);
  btVM = saveButton(page, "btVM");
  formPage(page,
           {{QStringLiteral("A Vista"), eValor1, 100},
            {QStringLiteral("30 Dias"), eValor2, 100},
            {QStringLiteral("30 - 60 Dias"), eValor3, 100},
            {QStringLiteral("30 - 60 - 90 Dias"), eValor4, 100},
            {QStringLiteral("Comissão (%)"), eComissao, 100},
            {QStringLiteral("Valor do Balcão"), eBalcao, 100}},
           btVM);
}

void TFrmEditar::buildStockPage() {
  QWidget* page = newPage(PageEditar, "Estoque", QStringLiteral("Estoque"));
  eEstoqueAtual = NumberEdit::wholeNumber(page, "eEstoqueAtual");
  eEstoqueAnterior = NumberEdit::wholeNumber(page, "eEstoqueAnterior");
  eMinimo = NumberEdit::wholeNumber(page, "eMinimo");
  eMaximo = NumberEdit::wholeNumber(page, "eMaximo");
  // Both stock counts are for display; just the minimum and the maximum can be typed.
  for (NumberEdit* shown : {eEstoqueAtual, eEstoqueAnterior}) shown->setReadOnly(true);
  AdvGlowButton3 = saveButton(page, "AdvGlowButton3");
  formPage(page,
           {{QStringLiteral("Estoque Atual"), eEstoqueAtual, 90},
            {QStringLiteral("Estoque Anterior"), eEstoqueAnterior, 90},
            {QStringLiteral("Mínimo"), eMinimo, 90},
            {QStringLiteral("Máximo"), eMaximo, 90}},
           AdvGlowButton3);
}

void TFrmEditar::buildTaxPage() {
  QWidget* page = newPage(PageEditar, "IndicesFiscal", QStringLiteral("Índices Fiscal"));
  eCFOPDentro = NumberEdit::wholeNumber(page, "eCFOPDentro", 4);
  eCFOPFora = NumberEdit::wholeNumber(page, "eCFOPFora", 4);
  eCSTPIS = textEdit(page, "eCSTPIS", 2);
  eCSTCOFINS = textEdit(page, "eCSTCOFINS", 2);
  eCSTIPI = textEdit(page, "eCSTIPI", 2);
  eCSTICMS = textEdit(page, "eCSTICMS", 2);
  ePIS = NumberEdit::money(page, "ePIS");
  eCOFINS = NumberEdit::money(page, "eCOFINS");
  eIPI = NumberEdit::money(page, "eIPI");
  eICMSDentroCNPJ = NumberEdit::money(page, "eICMSDentroCNPJ");
  eICMSDentroCPF = NumberEdit::money(page, "eICMSDentroCPF");
  eICMSForaCNPJ = NumberEdit::money(page, "eICMSForaCNPJ");
  eICMSForaCPF = NumberEdit::money(page, "eICMSForaCPF");
  eSUBSTITUICAO = NumberEdit::money(page, "eSUBSTITUICAO");
  eORIGEM = NumberEdit::wholeNumber(page, "eORIGEM", 1);
  eNCM = textEdit(page, "eNCM", 8);
  eCest = textEdit(page, "eCest", 7);
  AdvGlowButton4 = saveButton(page, "AdvGlowButton4");

  // Two columns: the codes on the left, the rates on the right.
  auto* column = new QVBoxLayout(page);
  // Grid columns 0 and 1 hold the captions and fields of the codes, 3 and 4 those of the rates;
  // column 2 is the gap. The nine codes take rows 0 to 8 and the eight rates rows 0 to 7.
  auto* grid = new QGridLayout;
  // Unlike Row it carries no width, since the fields of this page are all 90 pixels wide.
  struct Cell { QString caption; QWidget* field; };
  const Cell left[] = {{QStringLiteral("CFOP Dentro do Estado"), eCFOPDentro}, {QStringLiteral("CFOP Fora do Estado"), eCFOPFora},
                       {QStringLiteral("CST PIS"), eCSTPIS}, {QStringLiteral("CST COFINS"), eCSTCOFINS},
                       {QStringLiteral("CST IPI"), eCSTIPI}, {QStringLiteral("CST ICMS"), eCSTICMS},
                       {QStringLiteral("Origem"), eORIGEM}, {QStringLiteral("NCM"), eNCM}, {QStringLiteral("CEST"), eCest}};
  const Cell right[] = {{QStringLiteral("PIS"), ePIS}, {QStringLiteral("COFINS"), eCOFINS}, {QStringLiteral("IPI"), eIPI},
                        {QStringLiteral("ICMS Dentro (CNPJ)"), eICMSDentroCNPJ},
                        {QStringLiteral("ICMS Dentro (CPF)"), eICMSDentroCPF},
                        {QStringLiteral("ICMS Fora (CNPJ)"), eICMSForaCNPJ},
                        {QStringLiteral("ICMS Fora (CPF)"), eICMSForaCPF},
                        {QStringLiteral("Subst. Tributária ICMS"), eSUBSTITUICAO}};
  int row = 0;
  for (const Cell& cell : left) {
    cell.field->setFixedWidth(90);
    grid->addWidget(captionFor(cell.caption, cell.field), row, 0);
    // The row advances here, in the second call, so the caption above must be placed first to
    // share the row with its field.
    grid->addWidget(cell.field, row++, 1);
  }
  // Starts again at the top, so the rates stand beside the codes and not below them.
  row = 0;
  for (const Cell& cell : right) {
    cell.field->setFixedWidth(90);
    grid->addWidget(captionFor(cell.caption, cell.field), row, 3);
    grid->addWidget(cell.field, row++, 4);
  }
  grid->setColumnMinimumWidth(2, 30);
  // The empty column 5 takes the spare width, so both pairs of columns stay together on the left.
  grid->setColumnStretch(5, 1);
  column->addLayout(grid);
  column->addStretch();
  column->addWidget(AdvGlowButton4, 0, Qt::AlignRight);
}

void TFrmEditar::buildStoragePage() {
  QWidget* page = newPage(PageEditar, "LocalizacaoArmazenagem", QStringLiteral("Localização e Armazenagem"));
  eEmbalagem = NumberEdit::wholeNumber(page, "eEmbalagem");
  ePeso = NumberEdit::money(page, "ePeso", 3);
  // The entry is matched by its exact text on load, so a stored "g" or "Kg" leaves the list
  // unselected.
  eUnidadePeso = list(page, QStringLiteral("eUnidadePeso"), {QStringLiteral("G"), QStringLiteral("KG")});
  // Gives 27 entries, "-" and then A to Z, shared by the three street lists.
  QStringList streets{QStringLiteral("-")};
  for (char letter = 'A'; letter <= 'Z'; ++letter) streets << QString(QLatin1Char(letter));
  for (int i = 0; i < 3; ++i) {
    // Left empty here; fillWarehouseLists adds the entries from the database. The object names
    // count from 1, so eGalpao[0] is named eGalpao1.
    eGalpao[size_t(i)] = list(page, QStringLiteral("eGalpao%1").arg(i + 1));
    eRua[size_t(i)] = list(page, QStringLiteral("eRua%1").arg(i + 1), streets);
    eColuna[size_t(i)] = NumberEdit::wholeNumber(page, QStringLiteral("eColuna%1").arg(i + 1));
    eSecao[size_t(i)] = NumberEdit::wholeNumber(page, QStringLiteral("eSecao%1").arg(i + 1));
  }
  AdvGlowButton5 = saveButton(page, "AdvGlowButton5");

  // formPage is not used because this page has a second block, the grid of places, between the
  // form and the button.
  auto* column = new QVBoxLayout(page);
  auto* packing = new QFormLayout;
  packing->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  eEmbalagem->setFixedWidth(90);
  ePeso->setFixedWidth(90);
  eUnidadePeso->setFixedWidth(60);
  packing->addRow(captionFor(QStringLiteral("Embalagem"), eEmbalagem), eEmbalagem);
  packing->addRow(captionFor(QStringLiteral("Peso"), ePeso), ePeso);
  packing->addRow(captionFor(QStringLiteral("Unidade"), eUnidadePeso), eUnidadePeso);
  column->addLayout(packing);

  // The three storage places in rows, their captions over the first.
  auto* places = new QGridLayout;
  const QString titles[] = {QStringLiteral("Galpão"), QStringLiteral("Rua"), QStringLiteral("Coluna"),
                            QStringLiteral("Seção")};
  for (int i = 0; i < 3; ++i) {
    // The order has to match titles, as one index picks both the caption and the field. Index 0 is
    // the warehouse, whose texts get 150 pixels where the others get 70.
    QWidget* fields[] = {eGalpao[size_t(i)], eRua[size_t(i)], eColuna[size_t(i)], eSecao[size_t(i)]};
    for (int f = 0; f < 4; ++f) {
      fields[f]->setFixedWidth(f == 0 ? 150 : 70);
      // Captions are made once, in grid row 0, and belong to the first place's fields. The fields
      // start one row lower, so the place with i = 2 stands in row 3.
      if (i == 0) places->addWidget(captionFor(titles[f], fields[f]), 0, f);
      places->addWidget(fields[f], 1 + i, f);
    }
  }
  // Column 4 lies past the four fields and takes the spare width, which keeps them packed to the
  // left.
  places->setColumnStretch(4, 1);
  column->addLayout(places);
  column->addStretch();
  column->addWidget(AdvGlowButton5, 0, Qt::AlignRight);
}

}  // namespace mercalis
