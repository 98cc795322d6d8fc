// "Comparar Filiais" and "Pendências entre Filiais" of the "Exibir" menu: the current product's
// family in every branch database, and the changes not written in every branch.
#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QMenu>

#include "data/SupportConnection.h"
#include "data/branchwrite/PendingRecord.h"
#include "platform/widgets/Named.h"
#include "screens/comparison/TFrmCompararFiliais.h"
#include "screens/main/TFormPrincipal.h"
#include "screens/pending/TFrmPendencias.h"

namespace mercalis {

void TFormPrincipal::installComparisonCommands() {
  CompararFiliais1 = MenuExibir->addAction(QStringLiteral("Comparar Filiais"));
  CompararFiliais1->setObjectName(QStringLiteral("CompararFiliais1"));
  connect(CompararFiliais1, &QAction::triggered, this, [this] { runCommand(CompararFiliais1); });
  setCommandHandler(CompararFiliais1, [this] { CompararFiliais1Click(); });

  PendenciasFiliais1 = MenuExibir->addAction(QStringLiteral("Pendências entre Filiais"));
  PendenciasFiliais1->setObjectName(QStringLiteral("PendenciasFiliais1"));
  connect(PendenciasFiliais1, &QAction::triggered, this, [this] { runCommand(PendenciasFiliais1); });
  setCommandHandler(PendenciasFiliais1, [this] { PendenciasFiliais1Click(); });
  lPendencias = named(new QLabel(eBarra), "lPendencias");
  lPendencias->setStyleSheet(QStringLiteral("color: rgb(176, 0, 0); font-weight: bold"));
  lPendencias->setToolTip(QStringLiteral("Alterações que não chegaram a todas as lojas: veja \"Pendências entre "
                                         "Filiais\" no menu Exibir."));
  if (eBarra->layout()) eBarra->layout()->addWidget(lPendencias);
}

QString TFormPrincipal::listedBranchName() const {
  const int position = listedBranch_ >= 0 ? listedBranch_ : CCDS->currentIndex();
  return position >= 0 && position < int(mainScreenBranches().size())
             ? branchOf(mainScreenBranches()[size_t(position)]).Name
             : AIBZEL.DatabaseName();
}

void TFormPrincipal::refreshPendingCount() {
  if (!lPendencias) return;
  int count = 0;
  try {
    // The screen's own support connection: the rights or the branch list have just used it.
    if (!IBSuporte.Connected()) connectSupportDatabase(IBSuporte);
    count = PendingRecord(IBSuporte).openCount();
  } catch (const std::exception&) {
    // A set without the table, or a support database out of reach: nothing to tell here.
  }
  showPendingCount(count);
}

void TFormPrincipal::showPendingCount(int count) {
  if (!lPendencias) return;
  // Short, for the bar to hold the search and every button at 1024 wide; the tip says the rest.
  lPendencias->setText(count == 1 ? QStringLiteral("1 pendência")
                       : count > 1 ? QStringLiteral("%1 pendências").arg(count)
                                   : QString());
  lPendencias->setVisible(count > 0);
}

void TFormPrincipal::CompararFiliais1Click() {
  if (!Qry_Produtos.Active() || Qry_Produtos.IsEmpty()) return;
  const Field& referenceField = Qry_Produtos.FieldByName(QStringLiteral("CODIGO_REFERENCIA"));
  const qint64 code = Qry_Produtos.FieldByName(QStringLiteral("CODIGO")).AsLargeInt();
  const qint64 reference = referenceField.IsNull() ? code : referenceField.AsLargeInt();
  const int position = CCDS->currentIndex();
  const BranchId shown = position >= 0 && position < int(mainScreenBranches().size()) ? mainScreenBranches()[size_t(position)]
                                                                                         : BranchId::Dorval;
  TFrmCompararFiliais dialog(reference, Qry_Produtos.FieldByName(QStringLiteral("NOME")).AsString(), shown, AIBZEL.Params(), this);
  dialog.Carregar();
  dialog.exec();
  refreshPendingCount();
  // The list shows what the branch now holds, on the same product.
  if (dialog.wroteTo(shown)) {
    CarregarProdutos();
    Qry_Produtos.Locate(QStringLiteral("CODIGO"), code);
  }
}

void TFormPrincipal::PendenciasFiliais1Click() {
  TFrmPendencias dialog(AIBZEL.Params(), this);
  dialog.Carregar();
  dialog.exec();
  refreshPendingCount();
}

}  // namespace mercalis
