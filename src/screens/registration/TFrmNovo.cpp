/*
 * Sets up the new-product dialog and holds the parts that react to the user: button clicks, keys,
 * focus changes, reading the tax sets and clearing the form. The constructor ties three queries,
 * each with its own transaction, to one connection, builds the controls and only then connects
 * them and installs the event filter. Clicks and F5 run through withErrorBox. The save button
 * starts disabled and is released when focus leaves the last tax field.
 */
#include "screens/registration/TFrmNovo.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/dialogs/ErrorBox.h"
#include "platform/widgets/FocusMove.h"
#include "platform/widgets/NumberEdit.h"
#include "util/BranchChange.h"

namespace mercalis {

TFrmNovo::TFrmNovo(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmNovo"));
  setWindowTitle(QStringLiteral("Cadastrar Produto"));
  IBDados.LoginPrompt = false;
  IBDados.SQLDialect = 3;
  QryDados.Database = &IBDados;
  QryDados.Transaction = &TraDados;
  Qry_Geral.Database = &IBDados;
  Qry_Geral.Transaction = &Tra_Geral;
  Qry_Gravar.Database = &IBDados;
  Qry_Gravar.Transaction = &Tra_Gravar;

  // Installed on the dialog at once, because buildCodes and buildBottomPanel cast layout() to a
  // QVBoxLayout. The build order is also the order from top to bottom.
  new QVBoxLayout(this);
  buildCodes();
  Pages1 = new QTabWidget(this);
  Pages1->setObjectName(QStringLiteral("Pages1"));
  buildRegistrationPage();
  buildComplementPage();
  buildOriginPage();
  buildFiscalPage();
  layout()->addWidget(Pages1);
  buildBottomPanel();
  connectControls();

  // The screen sees every key before its controls do (F5 and Esc anywhere).
  installEventFilter(this);
  // Key events go to the focused control first, so the dialog's own filter would not be enough.
  // Only controls that exist now are covered; one created later needs its own filter.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

// Defined here because the header only forward-declares BranchChange, and unique_ptr needs the
// complete type to delete it.
TFrmNovo::~TFrmNovo() = default;

void TFrmNovo::connectControls() {
  connect(AdvGlowButton2, &QPushButton::clicked, this, [this] { withErrorBox([this] { AdvGlowButton2Click(); }); });
  connect(AdvGlowButton1, &QPushButton::clicked, this, [this] { withErrorBox([this] { ImportarProduto(); }); });
  connect(btGravar, &QPushButton::clicked, this, [this] { withErrorBox([this] { btGravarClick(); }); });
  // buttonClicked comes from a user's click and not from setChecked, so a reset or an import does
  // not jump to the fiscal page.
  connect(origemItems, &QButtonGroup::buttonClicked, this, [this] { origemProdutoClick(); });
}

bool TFrmNovo::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_F5) {  // also while "Gravar (F5)" is disabled
      withErrorBox([this] { btGravarClick(); });
      return true;
    }
    if (key == Qt::Key_Escape) {
      reject();
      return true;
    }
  }
  // Leaving the last field of the last sub-page releases the save.
  if (event->type() == QEvent::FocusOut && watched == taxSets.back().ST &&
      isFocusMoveWithinWindow(*static_cast<QFocusEvent*>(event))) {
    // Enabled before it gets the focus, since a disabled button cannot take it.
    btGravar->setEnabled(true);
    btGravar->setFocus();
  }
  // The focus event goes on to the field, which still needs it.
  return false;
}

void TFrmNovo::origemProdutoClick() {
  // Tab 3 is the fiscal page because of the order of the build calls in the constructor: 0
  // registration, 1 complement, 2 origin, 3 fiscal.
  Pages1->setCurrentIndex(3);
  Pages2->setCurrentIndex(0);
  taxSets.front().CSTICMS->setFocus();
}

std::array<int64_t, 6> TFrmNovo::codes() const {
  std::array<int64_t, 6> values{};
  const auto fields = codeFields();
  for (size_t i = 0; i < fields.size(); ++i) values[i] = fields[i]->integerValue();
  return values;
}

TaxSetValues TFrmNovo::taxSetValues(BranchId branch) const {
  // The search stops at the last row without comparing it, so a branch that matches none of the
  // first six gets the seventh set.
  size_t row = 0;
  while (row + 1 < taxSets.size() && taxSetBranches()[row].branch != branch) ++row;
  const TaxSetEdits& s = taxSets[row];
  TaxSetValues v;
  v.cstIcms = s.CSTICMS->text();
  v.cfopDentro = int32_t(s.CFOP_Dentro->integerValue());
  v.cfopFora = int32_t(s.CFOP_Fora->integerValue());
  v.cstPisCofins = s.CSTPISCOFINS->text();
  v.pis = s.PIS->value();
  v.cofins = s.COFINS->value();
  v.icmsCpfDentro = s.ICMS_CPF_DENTRO->value();
  v.icmsCnpjDentro = s.ICMS_CNPJ_DENTRO->value();
  v.icmsCpfFora = s.ICMS_CPF_FORA->value();
  v.icmsCnpjFora = s.ICMS_CNPJ_FORA->value();
  v.cstIpi = s.CSTIPI->text();
  v.ipi = s.IPI->value();
  v.st = s.ST->value();
  return v;
}

void TFrmNovo::showStatus(const QString& text) {
  Label1->setText(text);
  Label1->repaint();
}

void TFrmNovo::clearTaxSet(TaxSetEdits& set) {
  for (QLineEdit* text : {set.CSTICMS, set.CSTPISCOFINS, set.CSTIPI}) text->clear();
  for (NumberEdit* number : {set.CFOP_Dentro, set.CFOP_Fora, set.PIS, set.COFINS, set.ICMS_CPF_DENTRO,
                             set.ICMS_CNPJ_DENTRO, set.ICMS_CPF_FORA, set.ICMS_CNPJ_FORA, set.IPI, set.ST})
    number->clearValue();
}

void TFrmNovo::LimparCampos() {
  // Clears the proposed codes too, so ImportarProduto asks for new ones before it goes on.
  for (NumberEdit* code : codeFields()) code->clearValue();
  for (QLineEdit* text : {eNome, eTipo, eClasse, eFabricante, eCor, eUnidade, eFilo, static_cast<QLineEdit*>(eNCM),
                          eCest})
    text->clear();
  for (NumberEdit* number : {eComissao, ePeso, eDespesas, eEmbalagem, eEstoqueMinimo, eEstoqueMaximo})
    number->clearValue();
  origemItems->button(0)->setChecked(true);
  // The VELO PONTO set keeps what was typed for the previous product.
  for (size_t row = 0; row + 1 < taxSets.size(); ++row) clearTaxSet(taxSets[row]);
}

}  // namespace mercalis
