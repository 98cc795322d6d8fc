// "Divergências entre Filiais": the two checks and the comparison of a line's product.
#include "screens/divergence/TFrmDivergencias.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "platform/dialogs/ShowFailures.h"
#include "platform/grid/DataGrid.h"
#include "platform/widgets/KeyFilter.h"
#include "platform/widgets/Keys.h"
#include "platform/widgets/WorkProgress.h"
#include "screens/comparison/TFrmCompararFiliais.h"

namespace mercalis {

TFrmDivergencias::TFrmDivergencias(std::vector<DivergenceBranch> branches, QString supportConnection,
                                   QStringList loginParams, QWidget* parent)
    : QDialog(parent), branches_(std::move(branches)), support_(std::move(supportConnection)),
      loginParams_(std::move(loginParams)) {
  buildControls();
  connect(btVerificar, &QPushButton::clicked, this, [this] { showFailures([this] { btVerificarClick(); }); });
  connect(btCompleta, &QPushButton::clicked, this, [this] { showFailures([this] { btCompletaClick(); }); });
  connect(btComparar, &QPushButton::clicked, this, [this] { showFailures([this] { btCompararClick(); }); });
  connect(btFechar, &QPushButton::clicked, this, &QDialog::accept);
  connect(Grade, &QAbstractItemView::doubleClicked, this, [this] { showFailures([this] { btCompararClick(); }); });
  onKeyPress(*Grade, [this](QKeyEvent& key) {
    if (!isEnter(key.key())) return false;
    showFailures([this] { btCompararClick(); });
    return true;
  });
  btComparar->setEnabled(false);
}

TFrmDivergencias::~TFrmDivergencias() { Grade->setDataSet(nullptr); }

void TFrmDivergencias::btVerificarClick() {
  CheckOutcome outcome;
  {
    WorkProgress progress(*this);
    outcome = checkLoggedChanges(branches_, support_, loginParams_, [&](const QString& text) { progress.show(text); });
  }
  showOutcome(outcome, QStringLiteral("%1 família(s) alterada(s) desde a última verificação comparada(s).").arg(outcome.compared));
}

void TFrmDivergencias::btCompletaClick() {
  CheckOutcome outcome;
  {
    WorkProgress progress(*this);
    outcome = scanEveryProduct(branches_, support_, loginParams_, [&](const QString& text) { progress.show(text); });
  }
  showOutcome(outcome, QStringLiteral("Todos os produtos das %1 lojas ativas comparados.").arg(branches_.size()));
}

void TFrmDivergencias::showOutcome(const CheckOutcome& outcome, const QString& done) {
  families_ = outcome.open;
  cs_Divergencias.Close();
  cs_Divergencias.beginLoad();
  for (const DivergentFamily& f : families_) {
    cs_Divergencias.fieldAt(0).appendInteger(f.reference);
    cs_Divergencias.fieldAt(1).appendText(f.name);
    cs_Divergencias.fieldAt(2).appendText(divergenceFieldsText(f));
    cs_Divergencias.fieldAt(3).appendText(divergenceBranchesText(f));
  }
  cs_Divergencias.endLoad();
  btComparar->setEnabled(!families_.empty());
  QStringList status{done, families_.empty() ? QStringLiteral("Nenhuma divergência entre as filiais.")
                                             : QStringLiteral("%1 família(s) com divergência.").arg(families_.size())};
  if (!outcome.unread.isEmpty()) status << QStringLiteral("Não lidas: ") + outcome.unread.join(QStringLiteral("; "));
  if (!outcome.notRecorded.isEmpty()) status << QStringLiteral("Verificação não registrada: ") + outcome.notRecorded;
  lStatus->setText(status.join(u' '));
}

const DivergentFamily* TFrmDivergencias::current() const {
  const int row = cs_Divergencias.Active() && !cs_Divergencias.IsEmpty() ? cs_Divergencias.currentRow() : -1;
  return row >= 0 && row < int(families_.size()) ? &families_[size_t(row)] : nullptr;
}

void TFrmDivergencias::btCompararClick() {
  const DivergentFamily* family = current();
  if (!family) return;
  {
    TFrmCompararFiliais dialog(family->reference, family->name, BranchId::Dorval, loginParams_, this);
    dialog.Carregar();
    dialog.exec();
  }
  btVerificarClick();  // what Propagar repaired is logged, and goes off the list
}

}  // namespace mercalis
