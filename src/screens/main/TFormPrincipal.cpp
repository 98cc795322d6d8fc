#include "screens/main/TFormPrincipal.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>

#include "platform/Error.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/ErrorBox.h"
#include "platform/grid/DataGrid.h"
#include "platform/widgets/BusyCursor.h"
#include "platform/widgets/Keys.h"
#include "plugin/HostCalls.h"
#include "plugin/PluginState.h"
#include "screens/main/ProductFields.h"
#include "screens/main/ProductGridColumns.h"
#include "util/ApplyFilter.h"
#include "util/BackgroundWork.h"
#include "util/BranchChange.h"
#include "util/GridColumnChooser.h"

namespace mercalis {
TFormPrincipal::TFormPrincipal(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FormPrincipal"));
  if (!parent) setWindowFlag(Qt::FramelessWindowHint);

  AIBZEL.AlwaysConnected = true;
  Qry_Produtos.Database = &AIBZEL;
  Qry_Produtos.Transaction = &Tra_Produtos;
  Qry_Geral.Database = &AIBZEL;
  Qry_Geral.Transaction = &Tra_Geral;
  Qry_Suporte.Database = &IBSuporte;
  Qry_Suporte.Transaction = &Tra_Suporte;
  defineProductFields(Qry_Produtos);
  Qry_Produtos.RowsAtOpen = kFirstRows;
  Qry_Produtos.addObserver(this);
  Qry_Produtos.setDeferredFailureHandler([this](const QString& message) { reportListFailure(message); });
  Qry_Produtos.setLoadFailureHandler([this](const QString& message, int rows) { reportLoadFailure(message, rows); });
  Qry_Produtos.setLetGoHandler([this](std::shared_ptr<void> source) {
    // Not in the same turn as what follows the new list's first screen (its stock box, its
    // first rows read in the background): over a slow link each of them takes a few round trips.
    if (lettingGo_.empty()) QTimer::singleShot(kLetGoAfterMsecs, this, [this] { lettingGo_.clear(); });
    lettingGo_.push_back(std::move(source));
  });

  buildTopPanel();
  buildGrid();
  buildBottomBar();
  buildStatusLine();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(AdvPanel1);
  layout->addWidget(Grade, 1);
  layout->addWidget(eBarra);
  layout->addWidget(StatusBar1);
  connectControls();

  // The screen sees every key before its controls do (F3 anywhere).
  installEventFilter(this);
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
  if (parent) {
    parent->installEventFilter(this);  // fills the host's window, whatever its size
    setGeometry(parent->rect());
  }
}

// The controls go with QWidget's destructor, after the datasets; the datasets tell them.
TFormPrincipal::~TFormPrincipal() {
  Qry_Produtos.removeObserver(this);
  Qry_Produtos.setLetGoHandler({});  // what the rows still hold ends with them
  lettingGo_.clear();
  // A host that destroys its window deletes the screen without a close event: the host is
  // told all the same, once. The connection goes with AIBZEL's own destructor.
  if (!closed_) {
    closed_ = true;
    callHostResetLibOpen(PluginState.LibIndex);
  }
}

void TFormPrincipal::connectControls() {
  const auto reload = [this] { runHandler([this] { CarregarProdutos(); }); };
  for (QCheckBox* box : {eNO, e50, e60, e70, e80, e90, CBike, CMoto, COutros})
    connect(box, &QCheckBox::clicked, this, reload);
  connect(CCDS, &QComboBox::activated, this, reload);
  connect(Button1, &QPushButton::clicked, this, reload);
  connect(cCampos, &QComboBox::activated, this, [this] { eValor->setFocus(); });
  connect(Grade, &DataGrid::titleClicked, this,
          [this](int, const QString& fieldName) { runHandler([&] { GradeTitleBtnClick(fieldName); }); });
  connect(AdvGlowButton1, &QToolButton::clicked, this, [this] { AdvGlowButton1Click(); });

  // Every command runs its screen's handler; those without a screen yet stay disabled.
  for (QAction* action : {NovoProduto1, AvulsoImportandodaDorval1, AlterarProdutoSelecionado1, AlterarObservaes1,
                          abelasPromocionais1, EstoqueporCDs1}) {
    connect(action, &QAction::triggered, this, [this, action] { runCommand(action); });
    action->setEnabled(false);
  }
  CadastrarNovoProduto1->setEnabled(false);
  for (QToolButton* button : {btProm, btMontagem, BtImprimir, btPrivilegios, btFiltro, AdvGlowButton4}) {
    connect(button, &QToolButton::clicked, this, [this, button] { runCommand(button); });
    button->setEnabled(false);
  }
  setCommandHandler(btFiltro, [this] { btFiltroClick(); });
  setCommandHandler(AdvGlowButton4, [this] { ChooseGridColumns(*Grade, false); });
  installProductCommands();
  installPromotionCommands();
  installComparisonCommands();
  installHistoryCommands();
  installDivergenceCommands();
  installRegistrationCommands();
  installExitsAndPrivilegesCommands();
  connect(eValor, &QLineEdit::textChanged, this, [this] { showSearchMiss(false); });
}

void TFormPrincipal::setCommandHandler(QObject* command, std::function<void()> handler) {
  commandHandlers_[command] = std::move(handler);
  setCommandEnabled(command, true);
  setGuardedCommandsEnabled();  // a guarded command follows its right
}

void TFormPrincipal::runHandler(const std::function<void()>& action, Report report) {
  if (handlersRunning_++ == 0) modalBeforeHandlers_ = QApplication::activeModalWidget();
  try {
    action();
  } catch (const std::exception& e) {
    if (report)
      report(messageOf(e), {});
    else
      showErrorBox(e);  // the platform's box for what a screen does not catch
  }
  if (--handlersRunning_ == 0 && closeRequested_) FormClose();
}

void TFormPrincipal::endHandlerDialogs() {
  while (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
    if (dialog == modalBeforeHandlers_) break;
    dialog->reject();
    if (dialog->isVisible()) break;  // one that does not go away
  }
}

void TFormPrincipal::runCommand(QObject* command) {
  if (auto handler = commandHandlers_.find(command); handler != commandHandlers_.end()) runHandler(handler->second);
}

bool TFormPrincipal::hasCommandHandler(QObject* command) const {
  if (command == CadastrarNovoProduto1)  // the submenu opens the screens of its entries
    return hasCommandHandler(NovoProduto1) || hasCommandHandler(AvulsoImportandodaDorval1);
  return commandHandlers_.count(command) > 0;
}

void TFormPrincipal::setCommandEnabled(QObject* command, bool enabled) {
  enabled = enabled && hasCommandHandler(command);
  if (auto* action = qobject_cast<QAction*>(command))
    action->setEnabled(enabled);
  else if (auto* widget = qobject_cast<QWidget*>(command))
    widget->setEnabled(enabled);
}

void TFormPrincipal::AdvGlowButton1Click() {
  // The face shows the promotions when that entry is enabled.
  if (abelasPromocionais1->isEnabled()) abelasPromocionais1->trigger();
}

void TFormPrincipal::btFiltroClick() {
  std::optional<BusyCursor> busy;
  if (Qry_Produtos.Tag != 0) busy.emplace();  // a restore asks nothing: it only reloads
  try {
    ApplyFilter(Qry_Produtos, this, productFieldTitle);  // the fields by the names the grid shows
  } catch (const std::exception&) {
    showFilterState();
    throw;
  }
  showFilterState();
  applyProductFieldLabels(Qry_Produtos);
  Grade->fitColumnsToContents();
  Grade->setFocus();
}

void TFormPrincipal::showFilterState() {
  // The next click restores the list from before the filter: the face says one is on.
  const bool active = Qry_Produtos.Tag != 0;
  btFiltro->setChecked(active);
  QFont face = btFiltro->font();
  face.setBold(active);
  btFiltro->setFont(face);
  btFiltro->setToolTip(active ? QStringLiteral("Filtro ativo: clique para voltar à lista anterior") : QString());
}

bool TFormPrincipal::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget()) {  // the host's window: only its size matters, never its keys
    if (event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    return false;
  }
  if (event->type() != QEvent::KeyPress) return false;
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (key == Qt::Key_F3) {
    eValor->setFocus();
    return true;
  }
  if (watched == eValor && key == Qt::Key_Escape) {
    eValor->clear();
    return true;
  }
  if (watched == eValor && isEnter(key)) {
    runHandler([this] { Pesquisar(); });
    return true;
  }
  if (watched == Grade && key == Qt::Key_Escape) {
    eValor->setFocus();
    return true;
  }
  return false;
}

void TFormPrincipal::closeEvent(QCloseEvent* event) {
  event->accept();
  if (handlersRunning_ > 0) {
    closeRequested_ = true;
    endHandlerDialogs();
    return;
  }
  FormClose();
}

void TFormPrincipal::FormClose() {
  if (closed_) return;
  closed_ = true;
  Qry_Produtos.stopLoading();  // at once: the rows go with the screen
  lettingGo_.clear();
  try {
    AIBZEL.Close();
  } catch (const std::exception&) {
    // The screen goes either way; the attachment is dropped with it.
  }
  callHostResetLibOpen(PluginState.LibIndex);
  deleteLater();
}

}  // namespace mercalis
