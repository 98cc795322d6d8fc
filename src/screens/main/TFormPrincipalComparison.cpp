// "Comparar Filiais" of the "Exibir" menu: the current product's family in every branch database.
#include <QAction>
#include <QComboBox>
#include <QMenu>

#include "screens/comparison/TFrmCompararFiliais.h"
#include "screens/main/TFormPrincipal.h"

namespace mercalis {

void TFormPrincipal::installComparisonCommands() {
  CompararFiliais1 = MenuExibir->addAction(QStringLiteral("Comparar Filiais"));
  CompararFiliais1->setObjectName(QStringLiteral("CompararFiliais1"));
  connect(CompararFiliais1, &QAction::triggered, this, [this] { runCommand(CompararFiliais1); });
  setCommandHandler(CompararFiliais1, [this] { CompararFiliais1Click(); });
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
  // The list shows what the branch now holds, on the same product.
  if (dialog.wroteTo(shown)) {
    CarregarProdutos();
    Qry_Produtos.Locate(QStringLiteral("CODIGO"), code);
  }
}

}  // namespace mercalis
