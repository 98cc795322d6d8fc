// "Pendências entre Filiais": reading the records, completing one, comparing its product.
#include "screens/pending/TFrmPendencias.h"

#include <QLabel>
#include <QItemSelectionModel>
#include <QPushButton>

#include "data/TKestIBDatabase.h"
#include "platform/Error.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/ShowFailures.h"
#include "platform/grid/DataGrid.h"
#include "platform/widgets/BusyCursor.h"
#include "plugin/SessionRights.h"
#include "screens/comparison/TFrmCompararFiliais.h"
#include "screens/pending/PendingRules.h"
#include "screens/pending/ChangePlans.h"
#include "util/BranchChange.h"
#include "util/BranchConnections.h"

namespace mercalis {

TFrmPendencias::TFrmPendencias(QStringList loginParams, QWidget* parent)
    : QDialog(parent), loginParams_(std::move(loginParams)) {
  buildControls();
  connect(btCompletar, &QPushButton::clicked, this, [this] { showFailures([this] { btCompletarClick(); }); });
  connect(btComparar, &QPushButton::clicked, this, [this] { showFailures([this] { btCompararClick(); }); });
  connect(btFechar, &QPushButton::clicked, this, &QDialog::accept);
  connect(Grade->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { showDetails(); });
}

// cs_Pendencias is a member and is destroyed before QWidget deletes its child widgets, so the grid
// must let go of it first.
TFrmPendencias::~TFrmPendencias() { Grade->setDataSet(nullptr); }

void TFrmPendencias::Carregar() {
  BusyCursor busy;
  operations_.clear();
  try {
    TKestIBDatabase support(QStringLiteral("IBPendencias"));
    connectSupportAs(support, loginParams_);
    operations_ = PendingRecord(support).openOperations();
    lStatus->setText(operations_.empty() ? QStringLiteral("Nenhuma pendência entre filiais.")
                                         : QStringLiteral("%1 alteração(ões) pendente(s).").arg(operations_.size()));
  } catch (const std::exception& e) {
    lStatus->setText(QStringLiteral("Não foi possível ler as pendências: ") + messageOf(e));
  }
  cs_Pendencias.Close();
  cs_Pendencias.beginLoad();
  for (const PendingOperation& o : operations_) {
    cs_Pendencias.fieldAt(0).appendText(o.intent.at.toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    cs_Pendencias.fieldAt(1).appendText(o.intent.user);
    cs_Pendencias.fieldAt(2).appendText(pendingOperationText(o));
    cs_Pendencias.fieldAt(3).appendText(o.intent.codes);
    cs_Pendencias.fieldAt(4).appendText(o.unreadable.isEmpty() ? pendingTargetsText(o) : o.unreadable);
  }
  cs_Pendencias.endLoad();
  btCompletar->setEnabled(!operations_.empty());
  btComparar->setEnabled(!operations_.empty());
  showDetails();
}

void TFrmPendencias::showDetails() {
  const PendingOperation* operation = current();
  lDetalhes->setText(operation ? pendingDetailsText(*operation) : QString());
}

// RecNo counts from 1, so record 1 is operations_[0]; a closed or empty list gives -1 and thus
// null. The pointer leads into operations_ and is good only until the next Carregar.
const PendingOperation* TFrmPendencias::current() const {
  const int row = cs_Pendencias.Active() && !cs_Pendencias.IsEmpty() ? cs_Pendencias.RecNo() - 1 : -1;
  return row >= 0 && row < int(operations_.size()) ? &operations_[size_t(row)] : nullptr;
}

void TFrmPendencias::btCompletarClick() {
  const PendingOperation* chosen = current();
  if (!chosen) return;
  const PendingOperation operation = *chosen;
  if (!operation.unreadable.isEmpty()) {
    Dialogs::information(QStringLiteral("Este registro não pode ser completado: ") + operation.unreadable);
    return;
  }
  if (!mayComplete(operation, parameterLineValue(loginParams_, QStringLiteral("user_name")), SessionRights)) {
    Dialogs::information(QStringLiteral("Sem permissão para completar esta pendência (requer o privilégio %1).")
                             .arg(kindRight(operation.intent.kind)));
    return;
  }
  TKestIBDatabase support(QStringLiteral("IBPendencias"));
  connectSupportAs(support, loginParams_);
  // Built again from what the clerk asked for, on the set's own connections.
  const WritePlan plan = planOf(operation.intent, BranchConnections(support));
  QStringList left;
  for (const DatabaseOutcome& o : operation.outcomes)
    if (!settled(o.state)) left << o.target;
  if (!Dialogs::confirm(QStringLiteral("Completar esta alteração?\n\n%1\n\nLojas que faltam: %2.\nFeita por %3 em %4.")
                            .arg(describeChange(operation.intent), left.join(QStringLiteral(", ")), operation.intent.user,
                                 operation.intent.at.toString(QStringLiteral("dd/MM/yyyy HH:mm")))))
    return;
  PendingRecord record(support);
  record.claim(operation.intent.id);  // one Completar at a time: another one's claim raises with its name
  BranchChange change(*this, loginParams_);
  QString summary;
  try {
    summary = change.complete(operation, plan);
  } catch (...) {
    record.release(operation.intent.id);
    throw;
  }
  record.release(operation.intent.id);
  const bool finished = allSettled(change.outcomes());
  Carregar();
  if (finished)
    Dialogs::information(summary);
  else
    Dialogs::error(summary);
}

void TFrmPendencias::btCompararClick() {
  const PendingOperation* operation = current();
  if (!operation) return;
  TFrmCompararFiliais dialog(pendingProductCode(*operation), pendingOperationText(*operation), BranchId::Dorval, loginParams_,
                             this);
  dialog.Carregar();
  dialog.exec();
}

}  // namespace mercalis
