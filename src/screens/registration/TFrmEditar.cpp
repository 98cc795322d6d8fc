#include "data/StatementSteps.h"
#include "screens/registration/RegistrationEditPlan.h"
#include "screens/registration/TFrmEditar.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/ErrorBox.h"
#include "platform/widgets/FocusMove.h"
#include "platform/widgets/NumberEdit.h"
#include "plugin/SessionRights.h"
#include "screens/promotions/CodeRanges.h"
#include "screens/registration/ProductEditSql.h"
#include "util/BranchChange.h"

namespace mercalis {

TFrmEditar::TFrmEditar(TKestIBDatabase& mainConnection, QWidget* parent)
    : QDialog(parent), Tra_Geral(&mainConnection) {
  setObjectName(QStringLiteral("FrmEditar"));
  setWindowTitle(QStringLiteral("Editar Produto"));
  ibDados.LoginPrompt = false;
  ibDados.SQLDialect = 3;
  qryDados.Database = &ibDados;
  qryDados.Transaction = &traDados;
  Qry_Geral.Database = &mainConnection;
  Qry_Geral.Transaction = &Tra_Geral;

  PageEditar = new QTabWidget(this);
  PageEditar->setObjectName(QStringLiteral("PageEditar"));
  PageEditar->setUsesScrollButtons(false);  // all five pages in sight
  // The builders set the control pointers, which have no initial value, so all five must run
  // before connectControls and before the filter loop. Their order is the order of the pages.
  buildRegistrationPage();
  buildPricePage();
  buildStockPage();
  buildTaxPage();
  buildStoragePage();
  StatusBar1 = new QStatusBar(this);
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  StatusBar1->setSizeGripEnabled(false);
  StatusBar1->addWidget(new QLabel(
      QStringLiteral("F2  escolhe outro produto           -        Alt+G grava        -           ESC retornar"),
      StatusBar1));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PageEditar);
  layout->addWidget(StatusBar1);
  connectControls();

  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

TFrmEditar::~TFrmEditar() = default;

void TFrmEditar::connectControls() {
  const std::pair<QPushButton*, void (TFrmEditar::*)()> saves[] = {
      {AdvGlowButton1, &TFrmEditar::AdvGlowButton1Click}, {btVM, &TFrmEditar::btVMClick},
      {AdvGlowButton3, &TFrmEditar::AdvGlowButton3Click}, {AdvGlowButton4, &TFrmEditar::AdvGlowButton4Click},
      {AdvGlowButton5, &TFrmEditar::AdvGlowButton5Click}};
  for (const auto& [button, save] : saves)
    connect(button, &QPushButton::clicked, this, [this, save] {
      wrote_ = true;  // also when it stops half-way: what it wrote stands
      withErrorBox([this, save] { (this->*save)(); });
    });
}

// A disabled button also stops Alt+G, since that shortcut goes through the button's click.
void TFrmEditar::applyRights(const SessionRightsRecord& rights) {
  AdvGlowButton1->setEnabled(rights.Altera_Cadastro);
  AdvGlowButton3->setEnabled(rights.Altera_Estoque);
  AdvGlowButton4->setEnabled(rights.Altera_Fiscal);
  AdvGlowButton5->setEnabled(rights.Altera_Localizacao);
}

namespace {

bool isAltG(const QEvent* event) {
  const auto* key = static_cast<const QKeyEvent*>(event);
  return key->key() == Qt::Key_G && (key->modifiers() & Qt::AltModifier);
}

}  // namespace

bool TFrmEditar::eventFilter(QObject* watched, QEvent* event) {
  // Alt+G is the shown page's "&Gravar", taken here before five buttons' mnemonics compete.
  if (event->type() == QEvent::ShortcutOverride && isAltG(event)) {
    // Accepting the override tells Qt to deliver the key as an ordinary KeyPress instead of
    // matching it to a shortcut; the branch below then receives it.
    event->accept();
    return true;
  }
  if (event->type() == QEvent::KeyPress && isAltG(event)) {
    // Each page has one push button, made by saveButton, so the first one found is the right one.
    // A second button on a page would make this choice depend on child order.
    if (auto* save = PageEditar->currentWidget()->findChild<QPushButton*>()) save->click();
    return true;
  }
  if (event->type() == QEvent::KeyPress && watched != eEAN) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_F2) {
      PageEditar->setCurrentIndex(0);
      eCodigo->setFocus();
      return true;
    }
    if (key == Qt::Key_Escape) {
      reject();
      return true;
    }
  }
  if (event->type() == QEvent::KeyPress && watched == eEAN &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
    return true;  // the bar code takes neither F2 nor Esc: no closing from it
  // Leaving the code field reads the product again, whether or not the code changed. Moving to
  // another window does not count, nor does the loss of focus while the dialog is hidden.
  if (event->type() == QEvent::FocusOut && watched == eCodigo && isVisible() &&
      isFocusMoveWithinWindow(*static_cast<QFocusEvent*>(event)))
    withErrorBox([this] { eCodigoExit(); });
  return false;
}

// Both accept and reject lead here, so the price save runs on either way out. The base call comes
// last, after the save has used the fields.
void TFrmEditar::done(int result) {
  withErrorBox([this] { btVMClick(); });
  QDialog::done(result);
}

// Has to run before loadProduct, which can select only a warehouse that is already in its list.
void TFrmEditar::fillWarehouseLists() {
  for (int i = 0; i < 3; ++i) {
    beginRead(Qry_Geral, warehouseListSql(i + 1));
    Qry_Geral.Open();
    QComboBox* list = eGalpao[size_t(i)];
    list->clear();
    // One reference serves the whole loop, as the field gives the value of the row the query
    // stands on. The name is the same for the three warehouses because each statement uses the
    // alias Galpao.
    const Field& galpao = Qry_Geral.FieldByName(QStringLiteral("Galpao"));
    for (Qry_Geral.First(); !Qry_Geral.Eof(); Qry_Geral.Next()) list->addItem(galpao.AsString());
    // A combo box selects its first entry by itself when it is filled, so the selection is taken
    // back.
    list->setCurrentIndex(-1);
  }
}

void TFrmEditar::loadProduct(const DataSet& product) {
  auto field = [&](const char* column) -> const Field& { return product.FieldByName(QLatin1String(column)); };
  auto text = [&](QLineEdit* edit, const char* column) { edit->setText(field(column).AsString()); };
  auto number = [&](NumberEdit* edit, const char* column) { edit->setValue(field(column).AsFloat()); };
  auto choose = [&](QComboBox* list, const char* column) {
    list->setCurrentIndex(field(column).IsNull() ? -1 : list->findText(field(column).AsString(), Qt::MatchExactly));
  };
  number(eCodigo, "CODIGO");
  number(eCodRef, "CODIGO_REFERENCIA");
  eComissao->setValue(CalculaComissao(field("CODIGO").AsInteger(), field("NOME").AsString(), field("CLASSE").AsString()));
  text(eNome, "NOME");
  text(eTipo, "TIPO");
  text(eCor, "COR");
  text(eClasse, "CLASSE");
  text(eFilo, "FILO");
  text(eFabricante, "FABRICANTE");
  text(eUnidade, "UNIDADE");
  eEAN->setText(field("EAN").AsString());
  loadedRegistration_.clear();
  for (const QString& column : registrationGuardedFields()) {
    const Field& f = product.FieldByName(column);
    loadedRegistration_[column] = f.IsNull() ? std::nullopt : std::optional<QString>(f.AsString());
  }
  number(eValor1, "DORVAL1");
  number(eValor2, "DORVAL2");
  number(eValor3, "DORVAL3");
  number(eValor4, "DORVAL4");
  number(eBalcao, "VALOR_BALCAO");
  shownBalcao_ = eBalcao->value();
  number(eEstoqueAtual, "ESTOQUE_ATUAL");
  number(eEstoqueAnterior, "ESTOQUE_ANTERIOR");
  number(eMinimo, "ESTOQUE_MINIMO");
  number(eMaximo, "ESTOQUE_MAXIMO");
  number(eCFOPDentro, "CFOP_DENTRO_UF");
  number(eCFOPFora, "CFOP_FORA_UF");
  text(eCSTPIS, "CST_PIS");
  number(ePIS, "PIS");
  number(eCOFINS, "COFINS");
  text(eCSTCOFINS, "CST_COFINS");
  text(eCSTIPI, "CST_IPI");
  number(eIPI, "IPI");
  number(eICMSDentroCNPJ, "ICMS_DUF_CNPJ");
  number(eICMSDentroCPF, "ICMS_DUF_CPF");
  number(eICMSForaCNPJ, "ICMS_FUF_CNPJ");
  number(eICMSForaCPF, "ICMS_FUF_CPF");
  text(eCSTICMS, "CST_ICMS");
  number(eSUBSTITUICAO, "ICMS_ST");
  text(eNCM, "NCM");
  text(eCest, "CEST");
  number(eORIGEM, "ORIGEM_PRODUTO");
  number(eEmbalagem, "EMBALAGEM");
  number(ePeso, "PESO");
  choose(eUnidadePeso, "UNIDADEPESO");
  for (int i = 0; i < 3; ++i) {
    const QByteArray n = QByteArray::number(i + 1);
    choose(eGalpao[size_t(i)], ("GALPAO" + n).constData());
    choose(eRua[size_t(i)], ("RUA" + n).constData());
    storedRua_[size_t(i)] = field(("RUA" + n).constData()).Value();
    number(eColuna[size_t(i)], ("COLUNA" + n).constData());
    number(eSecao[size_t(i)], ("LOCAL" + n).constData());
  }
}

// A code without a row loads nothing and takes the focus back to the code field.
void TFrmEditar::eCodigoExit() {
  beginRead(Qry_Geral, productReloadSql(eCodigo->integerValue()));
  Qry_Geral.Open();
  if (Qry_Geral.IsEmpty()) {
    Dialogs::error(QStringLiteral("Código não encontrado"));
    eCodigo->setFocus();
    return;
  }
  loadProduct(Qry_Geral);
}

}  // namespace mercalis
