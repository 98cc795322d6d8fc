// "Pendências entre Filiais": reading the records, completing one, comparing its product.
#include "screens/pending/TFrmPendencias.h"

#include <QLabel>
#include <QPushButton>

#include "data/SupportConnection.h"
#include "data/TKestIBDatabase.h"
#include "platform/Error.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/ShowFailures.h"
#include "platform/grid/DataGrid.h"
#include "platform/widgets/BusyCursor.h"
#include "plugin/SessionRights.h"
#include "screens/comparison/TFrmCompararFiliais.h"
#include "screens/pending/PendingRules.h"
#include "util/BranchChange.h"

namespace mercalis {

// The two commands run inside showFailures, so an exception from them is reported there and does
// not escape into Qt's event loop.
TFrmPendencias::TFrmPendencias(QStringList loginParams, QWidget* parent)
    : QDialog(parent), loginParams_(std::move(loginParams)) {
  buildControls();
  connect(btCompletar, &QPushButton::clicked, this, [this] { showFailures([this] { btCompletarClick(); }); });
  connect(btComparar, &QPushButton::clicked, this, [this] { showFailures([this] { btCompararClick(); }); });
  connect(btFechar, &QPushButton::clicked, this, &QDialog::accept);
}

// cs_Pendencias is a member and is destroyed before QWidget deletes its child widgets, so the grid
// must let go of it first.
TFrmPendencias::~TFrmPendencias() { Grade->setDataSet(nullptr); }

void TFrmPendencias::Carregar() {
  BusyCursor busy;
  // Cleared before reading, so a failed read leaves an empty list with disabled buttons, not the
  // records of an earlier read.
  operations_.clear();
  try {
    // The connection lives just inside this block; the records are copied into operations_ and
    // remain after it is gone.
    TKestIBDatabase support(QStringLiteral("IBPendencias"));
    connectSupportDatabase(support);
    operations_ = PendingWrites(support).all();
    lStatus->setText(operations_.empty() ? QStringLiteral("Nenhuma pendência entre filiais.")
                                         : QStringLiteral("%1 alteração(ões) pendente(s).").arg(operations_.size()));
  } catch (const std::exception& e) {
    lStatus->setText(QStringLiteral("Não foi possível ler as pendências: ") + messageOf(e));
  }
  cs_Pendencias.Close();
  cs_Pendencias.beginLoad();
  // Rows are added in the order of operations_, which current() relies on to find the record
  // behind a row.
  for (const PendingOperation& o : operations_) {
    cs_Pendencias.fieldAt(0).appendText(o.at.toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    cs_Pendencias.fieldAt(1).appendText(o.user);
    cs_Pendencias.fieldAt(2).appendText(o.plan.operation);
    cs_Pendencias.fieldAt(3).appendText(o.plan.codes);
    cs_Pendencias.fieldAt(4).appendText(pendingTargetsText(o));
  }
  cs_Pendencias.endLoad();
  btCompletar->setEnabled(!operations_.empty());
  btComparar->setEnabled(!operations_.empty());
}

// RecNo counts from 1, so record 1 is operations_[0]; a closed or empty list gives -1 and thus
// null. The pointer leads into operations_ and is good only until the next Carregar.
const PendingOperation* TFrmPendencias::current() const {
  const int row = cs_Pendencias.Active() && !cs_Pendencias.IsEmpty() ? cs_Pendencias.RecNo() - 1 : -1;
  return row >= 0 && row < int(operations_.size()) ? &operations_[size_t(row)] : nullptr;
}

void TFrmPendencias::btCompletarClick() {
  const PendingOperation* operation = current();
  if (!operation) return;
  // The right is checked before a BranchChange exists, so a refusal writes nothing. A record that
  // names no right passes.
  if (!mayComplete(*operation, SessionRights)) {
    Dialogs::information(QStringLiteral("Sem permissão para completar esta pendência (requer o privilégio %1).")
                             .arg(operation->plan.right));
    return;
  }
  BranchChange change(*this, loginParams_);
  const QString summary = change.complete(*operation);
  // The result is taken before the reload, and operation must not be used after it, since Carregar
  // empties the vector it points into.
  const bool finished = allWritten(change.outcomes());
  // Reloads after a partial success too, so the list shows which databases are still left.
  Carregar();
  if (finished)
    Dialogs::information(summary);
  else
    Dialogs::error(summary);
}

void TFrmPendencias::btCompararClick() {
  const PendingOperation* operation = current();
  if (!operation) return;
  // The comparison gets the first code the record names, or 0 when it names none. It needs no
  // right, unlike completing.
  TFrmCompararFiliais dialog(pendingProductCode(*operation), operation->plan.operation, BranchId::Dorval, loginParams_,
                             this);
  dialog.Carregar();
  dialog.exec();
}

}  // namespace mercalis
