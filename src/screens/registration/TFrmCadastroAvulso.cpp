/*
 * Runs the dialog side of copying one product between branch databases: entering the code field
 * connects to the chosen origin, and leaving it looks the code up there and shows what it is. One
 * connection and one query serve the lookup and the copy alike, so pointAt has to move the
 * connection before a read. The event filter turns focus moves and keys into these calls.
 */
#include "data/StatementSteps.h"
#include "screens/registration/TFrmCadastroAvulso.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/ErrorBox.h"
#include "platform/widgets/FocusMove.h"
#include "platform/widgets/NumberEdit.h"
#include "screens/registration/ProductCopySql.h"
#include "util/BranchChange.h"

namespace mercalis {

TFrmCadastroAvulso::TFrmCadastroAvulso(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmCadastroAvulso"));
  setWindowTitle(QStringLiteral("Cadatrar Produto Avulso"));
  IBDados.LoginPrompt = false;
  IBDados.SQLDialect = 3;
  QryDados.Database = &IBDados;
  QryDados.Transaction = &TraDados;
  buildControls();
  connect(Button1, &QPushButton::clicked, this, [this] { withErrorBox([this] { Button1Click(); }); });
  // The dialog needs the filter itself for WindowActivate. The loop below reaches just the
  // children that exist by now, so buildControls has to come first.
  installEventFilter(this);
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

TFrmCadastroAvulso::~TFrmCadastroAvulso() = default;

bool TFrmCadastroAvulso::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::WindowActivate:
      if (watched == this) Label5->clear();
      break;
    case QEvent::KeyPress: {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Escape) {
        reject();
        return true;
      }
      // Enter moves on to the next field and is consumed here.
      if ((key == Qt::Key_Return || key == Qt::Key_Enter) && (watched == eOrigem || watched == eCodigo || watched == eDestino)) {
        focusNextChild();
        return true;
      }
      break;
    }
    case QEvent::FocusIn:  // not when a box gives the focus back: a failed connect would ask again
      if (watched == eCodigo && isFocusMoveWithinWindow(*static_cast<QFocusEvent*>(event)))
        withErrorBox([this] { eCodigoEnter(); });
      break;
    case QEvent::FocusOut:
      // isVisible keeps a dialog that is being hidden from starting a lookup.
      if (watched == eCodigo && isVisible() && isFocusMoveWithinWindow(*static_cast<QFocusEvent*>(event)))
        withErrorBox([this] { eCodigoExit(); });
      break;
    default:
      break;
  }
  return false;
}

// The list position is the index into copyScreenBranches, so the names in the list must keep that
// order. An unselected list has index -1 and gives nullopt.
std::optional<BranchId> TFrmCadastroAvulso::chosen(const QComboBox* list) const {
  const int index = list->currentIndex();
  if (index < 0 || index >= int(copyScreenBranches().size())) return std::nullopt;
  return copyScreenBranches()[size_t(index)];
}

// Keeps a connection that is already open on this path, so repeated focus moves do not reconnect.
void TFrmCadastroAvulso::pointAt(BranchId branch) {
  const QString path = BranchPath(branch);
  if (IBDados.Connected() && IBDados.DatabaseName() == path) return;
  reconnect(IBDados, path);
}

void TFrmCadastroAvulso::eCodigoEnter() {
  if (const auto origin = chosen(eOrigem)) pointAt(*origin);
}

void TFrmCadastroAvulso::eCodigoExit() {
  const auto origin = chosen(eOrigem);
  if (!origin) {  // no database to look in yet
    Label4->setText(QStringLiteral("Escolha primeiro a loja origem"));
    return;
  }
  pointAt(*origin);
  beginRead(QryDados, copyLookupSql(eCodigo->integerValue()));
  QryDados.Open();
  if (QryDados.IsEmpty()) {
    Label4->setText(QStringLiteral("Código não encontrado"));
    return;
  }
  auto text = [this](const char* column) { return QryDados.FieldByName(QLatin1String(column)).AsString(); };
  Label4->setText(copyLookupText(text("Nome"), text("Tipo"), text("Cor"), text("Fabricante")));
}

// Called in the middle of Button1Click, while the event loop waits, so the label has to be painted
// by hand.
void TFrmCadastroAvulso::showStatus(const QString& text) {
  Label5->setText(text);
  Label5->repaint();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);  // no second click meanwhile
}

void TFrmCadastroAvulso::refuse(const QString& text, QWidget* focus) {
  Dialogs::error(text);
  focus->setFocus();
  // Wipes the progress text of the step that was given up.
  Label5->clear();
}

}  // namespace mercalis
