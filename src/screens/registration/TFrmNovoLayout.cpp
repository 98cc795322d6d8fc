// The controls of the new-product screen, with their captions and limits.
#include <QButtonGroup>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/widgets/NumberEdit.h"
#include "platform/widgets/WrappingRadioButton.h"
#include "screens/registration/FormControls.h"
#include "screens/registration/TFrmNovo.h"

namespace mercalis {
namespace {

// Keeping fields at their size hint lets the widths set in addField hold instead of stretching
// with the window.
QFormLayout* formOn(QWidget* page) {
  auto* form = new QFormLayout(page);
  form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  return form;
}

// The width is in pixels and separate from the length limit given when the field is created.
void addField(QFormLayout* form, const QString& text, QWidget* field, int width) {
  field->setFixedWidth(width);
  form->addRow(captionFor(text, field), field);
}

// The position in this array is the origin code: buildOriginPage uses it as the button id, and an
// import selects the button by Origem_Produto. Moving an entry would change what a stored number
// means on the screen.
const char* const kOrigins[] = {
    "0 - Nacional, exceto as indicadas nos códigos 3 a 5;",
    "1 - Estrangeira - Importação direta, exceto a indicada no código 6;",
    "2 - Estrangeira - Adquirida no mercado interno, exceto a indicada no código 7;",
    "3 - Nacional, mercadoria ou bem com Conteúdo de Importação superior a 40%;",
    "4 - Nacional, cuja produção tenha sido feita em conformidade com os processos produtivos básicos de que "
    "tratam o Decreto-Lei nº 288/67, e as Leis nºs 8.248/91, 8.387/91, 10.176/01 e 11.484/07;",
    "5 - Nacional, mercadoria ou bem com Conteúdo de Importação inferior ou igual a 40% (quarenta por cento);",
    "6 - Estrangeira - Importação direta, sem similar nacional, constante em lista de Resolução CAMEX;",
    "7 - Estrangeira - Adquirida no mercado interno, sem similar nacional, constante em lista de Resolução "
    "CAMEX.\".",
};

}  // namespace

// Creates the six code fields and the name above the tabs. It must run after the dialog has its
// layout and before Pages1 is added, or the codes would land below the tabs.
void TFrmNovo::buildCodes() {
  eCodigo = NumberEdit::wholeNumber(this, "eCodigo", 7);
  e50 = NumberEdit::wholeNumber(this, "e50", 7);
  e60 = NumberEdit::wholeNumber(this, "e60", 7);
  e70 = NumberEdit::wholeNumber(this, "e70", 7);
  e80 = NumberEdit::wholeNumber(this, "e80", 7);
  e90 = NumberEdit::wholeNumber(this, "e90", 7);
  eNome = textEdit(this, QStringLiteral("eNome"), 30);

  auto* row = new QHBoxLayout;
  // Matched to codeFields() by index, so both need the same six entries in the same order.
  const QString captions[] = {QStringLiteral("Código"), "50.000", "60.000", "70.000", "80.000", "90.000"};
  const auto fields = codeFields();
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) fields[i]->setReadOnly(true);  // only the ordinary code is typed
    fields[i]->setFixedWidth(76);
    auto* pair = new QVBoxLayout;
    pair->setSpacing(1);
    pair->addWidget(captionFor(captions[i], fields[i]));
    pair->addWidget(fields[i]);
    row->addLayout(pair);
  }
  // The stretch takes the spare width and keeps the code fields together on the left.
  row->addStretch();
  auto* name = new QVBoxLayout;
  name->setSpacing(1);
  name->addWidget(captionFor(QStringLiteral("Nome"), eNome));
  name->addWidget(eNome, 0, Qt::AlignLeft);
  // Measured in the field's own font, with 12 pixels for frame and margins: if an X is 9 pixels
  // wide, the field gets 30 * 9 + 12 = 282.
  eNome->setFixedWidth(eNome->fontMetrics().horizontalAdvance(QString(30, QLatin1Char('X'))) + 12);  // 30 capitals

  // The cast holds because the constructor installs a QVBoxLayout before it calls this method.
  auto* top = static_cast<QVBoxLayout*>(layout());
  top->addLayout(row);
  top->addLayout(name);
}

// Builds the first tab. The page starts without a parent; addTab at the end hands it to Pages1,
// which then owns it and its fields.
void TFrmNovo::buildRegistrationPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("Cadastro"));
  eFabricante = textEdit(page, QStringLiteral("eFabricante"), 30);
  eClasse = textEdit(page, QStringLiteral("eClasse"), 40);
  eTipo = textEdit(page, QStringLiteral("eTipo"), 30);
  eCor = textEdit(page, QStringLiteral("eCor"), 3);
  eUnidade = textEdit(page, QStringLiteral("eUnidade"), 2);
  eFilo = textEdit(page, QStringLiteral("eFilo"), 1);
  eComissao = NumberEdit::money(page, "eComissao");
  // A number field, though import and reset handle it through its text, like the line edits around
  // it.
  eNCM = NumberEdit::wholeNumber(page, "eNCM", 8);
  eCest = textEdit(page, QStringLiteral("eCest"), 7);
  QFormLayout* form = formOn(page);
  addField(form, QStringLiteral("Fabricante"), eFabricante, 240);
  addField(form, QStringLiteral("Classe"), eClasse, 300);
  addField(form, QStringLiteral("Tipo"), eTipo, 240);
  addField(form, QStringLiteral("Cor"), eCor, 50);
  addField(form, QStringLiteral("Unidade"), eUnidade, 40);
  addField(form, QStringLiteral("Filo"), eFilo, 30);
  addField(form, QStringLiteral("Comissão"), eComissao, 80);
  addField(form, QStringLiteral("NCM"), eNCM, 90);
  addField(form, QStringLiteral("CEST"), eCest, 80);
  Pages1->addTab(page, QStringLiteral("Cadastro"));
}

// Builds the second tab, with expenses, stock limits, packaging and weight. Its place between the
// registration and origin pages counts, because origemProdutoClick opens the fiscal page by
// number.
void TFrmNovo::buildComplementPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("DadosComplementares"));
  eDespesas = NumberEdit::money(page, "eDespesas");
  eEstoqueMinimo = NumberEdit::wholeNumber(page, "eEstoqueMinimo");
  eEstoqueMaximo = NumberEdit::wholeNumber(page, "eEstoqueMaximo");
  eEmbalagem = NumberEdit::wholeNumber(page, "eEmbalagem");
  ePeso = NumberEdit::money(page, "ePeso", 3);
  QFormLayout* form = formOn(page);
  addField(form, QStringLiteral("Despesa"), eDespesas, 90);
  addField(form, QStringLiteral("Estoque Minimo"), eEstoqueMinimo, 90);
  addField(form, QStringLiteral("Estoque Máximo"), eEstoqueMaximo, 90);
  addField(form, QStringLiteral("Embalagem"), eEmbalagem, 90);
  addField(form, QStringLiteral("Peso"), ePeso, 90);
  Pages1->addTab(page, QStringLiteral("Dados Complementares"));
}

void TFrmNovo::buildOriginPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("OrigemDoProduto"));
  eOrigemProduto = new QGroupBox(page);
  eOrigemProduto->setObjectName(QStringLiteral("eOrigemProduto"));
  // The group is exclusive by default, so one origin stays selected once the first is checked. It
  // draws nothing; the radio buttons are laid out separately below.
  origemItems = new QButtonGroup(eOrigemProduto);
  auto* items = new QVBoxLayout(eOrigemProduto);
  int index = 0;
  for (const char* text : kOrigins) {
    auto* item = new WrappingRadioButton(QString::fromUtf8(text), eOrigemProduto);  // item 4 is two lines long
    item->setObjectName(QStringLiteral("eOrigemProduto%1").arg(index));
    // The id is given explicitly because Qt would otherwise assign negative ids and button(0)
    // would find nothing. The fifth text gets the name eOrigemProduto4 and the id 4.
    origemItems->addButton(item, index++);
    items->addWidget(item);
  }
  items->addStretch();
  // The same default that LimparCampos restores, so there is an origin to save even if this page
  // is never opened.
  origemItems->button(0)->setChecked(true);
  auto* fill = new QVBoxLayout(page);  // the group fills the page
  fill->addWidget(eOrigemProduto);
  Pages1->addTab(page, QStringLiteral("Origem do Produto"));
}

// Spreads each branch's thirteen tax fields over eight sub-pages, one per kind of tax data. Each
// sub-page is a grid with one row per branch, so the same branch is on the same row everywhere.
// The sub-pages are built first because the fields take them as parents.
void TFrmNovo::buildFiscalPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("Fiscal"));
  Pages2 = new QTabWidget(page);
  Pages2->setObjectName(QStringLiteral("Pages2"));
  Pages2->setUsesScrollButtons(false);  // all eight sub-pages in sight: the window widens a little
  (new QVBoxLayout(page))->addWidget(Pages2);

  struct SubPage {
    QString caption;
    QStringList headings;
  };
  // The index here is the sub-page number used below in the field helpers and in fieldsOf; a
  // change of order has to be made in all three places.
  const SubPage subPages[] = {
      {QStringLiteral("CST ICMS"), {}},
      {QStringLiteral("CFOP"), {QStringLiteral("Dentro do Estado"), QStringLiteral("Fora do Estado")}},
      {QStringLiteral("CST PIS/COFINS"), {}},
      {QStringLiteral("PIS/COFINS"), {QStringLiteral("PIS"), QStringLiteral("COFINS")}},
      {QStringLiteral("ICMS"), {QStringLiteral("CPF"), QStringLiteral("CNPJ"), QStringLiteral("CPF"), QStringLiteral("CNPJ")}},
      {QStringLiteral("CST IPI"), {}},
      {QStringLiteral("IPI"), {}},
      {QStringLiteral("Substituição Tributária"), {}},
  };
  std::array<QGridLayout*, 8> grids{};
  for (size_t i = 0; i < grids.size(); ++i) {
    auto* sub = new QWidget;
    sub->setObjectName(QStringLiteral("Pages2_%1").arg(i));
    grids[i] = new QGridLayout(sub);
    // Fields reach column 4 at most and the seven branches fill rows 2 to 8, so the empty column 6
    // and row 9 take the spare space and hold the fields at the top left.
    grids[i]->setColumnStretch(6, 1);
    grids[i]->setRowStretch(9, 1);
    const SubPage& s = subPages[i];
    // Headings go in row 1 from column 1 on, leaving column 0 for the branch labels.
    for (int h = 0; h < s.headings.size(); ++h) grids[i]->addWidget(new QLabel(s.headings[h], sub), 1, 1 + h);
    if (i == 4) {  // the two sales over their CPF and CNPJ columns
      // Spans columns 1 and 2; the next label spans 3 and 4, so the repeated CPF and CNPJ headings
      // can be told apart.
      grids[i]->addWidget(new QLabel(QStringLiteral("Venda para dentro do Estado"), sub), 0, 1, 1, 2, Qt::AlignCenter);
      grids[i]->addWidget(new QLabel(QStringLiteral("Venda para fora do Estado"), sub), 0, 3, 1, 2, Qt::AlignCenter);
    }
    Pages2->addTab(sub, s.caption);
  }

  // One pass per branch: its fields are created into taxSets[row] and then placed. taxSets and
  // taxSetBranches() are matched by index, which taxSetValues also relies on.
  for (size_t row = 0; row < taxSets.size(); ++row) {
    const TaxSetBranch& branch = taxSetBranches()[row];
    // Object names are the branch's prefix plus the field's suffix, which keeps them distinct
    // although each branch has the same thirteen fields.
    auto name = [&](const char* suffix) { return branch.prefix + QLatin1String(suffix); };
    auto text = [&](int sub, const char* suffix) { return textEdit(Pages2->widget(sub), name(suffix), 2); };
    auto whole = [&](int sub, const char* suffix, int maxLength) {
      return NumberEdit::wholeNumber(Pages2->widget(sub), name(suffix), maxLength);
    };
    auto money = [&](int sub, const char* suffix) { return NumberEdit::money(Pages2->widget(sub), name(suffix)); };
    TaxSetEdits& set = taxSets[row];
    set.CSTICMS = text(0, "CSTICMS");
    set.CFOP_Dentro = whole(1, "CFOP_Dentro", 4);
    set.CFOP_Fora = whole(1, "CFOP_Fora", 4);
    set.CSTPISCOFINS = text(2, "CSTPISCOFINS");
    set.PIS = money(3, "PIS");
    set.COFINS = money(3, "COFINS");
    set.ICMS_CPF_DENTRO = whole(4, "ICMS_CPF_DENTRO", 2);
    set.ICMS_CNPJ_DENTRO = whole(4, "ICMS_CNPJ_DENTRO", 2);
    set.ICMS_CPF_FORA = whole(4, "ICMS_CPF_FORA", 2);
    set.ICMS_CNPJ_FORA = whole(4, "ICMS_CNPJ_FORA", 2);
    set.CSTIPI = text(5, "CSTIPI");
    set.IPI = whole(6, "IPI", 0);
    set.ST = whole(7, "ST", 3);
    // Shown only: nothing on this screen writes them but the reset.
    for (NumberEdit* shown : {set.PIS, set.COFINS, set.ICMS_CPF_DENTRO, set.ICMS_CNPJ_DENTRO, set.ICMS_CPF_FORA,
                              set.ICMS_CNPJ_FORA, set.IPI})
      shown->setReadOnly(true);

    // The outer index is the sub-page and the inner one the column, so this must follow the order
    // of subPages. Together the lists hold all thirteen fields of the set.
    const std::vector<std::vector<QWidget*>> fieldsOf = {
        {set.CSTICMS}, {set.CFOP_Dentro, set.CFOP_Fora}, {set.CSTPISCOFINS}, {set.PIS, set.COFINS},
        {set.ICMS_CPF_DENTRO, set.ICMS_CNPJ_DENTRO, set.ICMS_CPF_FORA, set.ICMS_CNPJ_FORA},
        {set.CSTIPI}, {set.IPI}, {set.ST}};
    for (size_t sub = 0; sub < fieldsOf.size(); ++sub) {
      // Rows 0 and 1 belong to the headings, so the first branch is on row 2 and the seventh on
      // row 8.
      const int gridRow = 2 + int(row);
      QWidget* first = fieldsOf[sub].front();
      // One caption serves the whole row and is tied to its first field. Sub-page 2 has its own
      // label text for the branch.
      grids[sub]->addWidget(captionFor(sub == 2 ? cstPisCofinsLabel(branch) : branch.label, first), gridRow, 0);
      for (size_t f = 0; f < fieldsOf[sub].size(); ++f) {
        fieldsOf[sub][f]->setFixedWidth(80);
        // Column 0 is the caption: ICMS_CNPJ_FORA, with f = 3, lands in column 4 under the second
        // CNPJ heading.
        grids[sub]->addWidget(fieldsOf[sub][f], gridRow, 1 + int(f));
      }
    }
  }
  // Added last, which makes it tab 3, the number origemProdutoClick uses.
  Pages1->addTab(page, QStringLiteral("Fiscal"));
}

// Builds the status text and the three buttons as the dialog's lowest row, so it is called after
// Pages1 has been added.
void TFrmNovo::buildBottomPanel() {
  auto* panel = new QHBoxLayout;
  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  auto button = [this](const char* name, const QString& text) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QLatin1String(name));
    // Push buttons in a QDialog are auto-default, so Enter in a field could press one of them;
    // this turns that off.
    b->setAutoDefault(false);
    return b;
  };
  AdvGlowButton2 = button("AdvGlowButton2", QStringLiteral("&Novo"));
  AdvGlowButton1 = button("AdvGlowButton1", QStringLiteral("&Importar"));
  btGravar = button("btGravar", QStringLiteral("&Gravar (F5)"));
  // Stays disabled until eventFilter sees the focus leave the last branch's ST field. The F5 key
  // does not depend on this state.
  btGravar->setEnabled(false);
  // The stretch factor gives the label all the spare width, so progress texts have room and the
  // buttons stay on the right.
  panel->addWidget(Label1, 1);
  panel->addWidget(AdvGlowButton2);
  panel->addWidget(AdvGlowButton1);
  panel->addWidget(btGravar);
  static_cast<QVBoxLayout*>(layout())->addLayout(panel);
}

}  // namespace mercalis
