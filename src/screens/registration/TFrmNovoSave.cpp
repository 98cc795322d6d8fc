// The new product's save: six codes into each of the seven databases, each database whole in
// one transaction, with one summary of where the product is.
#include <QButtonGroup>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/dialogs/Dialogs.h"
#include "platform/widgets/NumberEdit.h"
#include "screens/registration/NewProductEntry.h"
#include "screens/registration/NewProductPlan.h"
#include "screens/registration/TFrmNovo.h"
#include "util/BranchChange.h"
#include "util/BranchConnections.h"

namespace mercalis {

NewProductValues TFrmNovo::enteredValues() const {
  NewProductValues v;
  v.codes = codes();
  v.nome = eNome->text();
  v.fabricante = eFabricante->text();
  v.classe = eClasse->text();
  v.tipo = eTipo->text();
  v.cor = eCor->text();
  v.unidade = eUnidade->text();
  v.filo = eFilo->text();
  v.ncm = eNCM->text();
  v.cest = eCest->text();
  v.embalagem = eEmbalagem->integerValue();
  v.despesa = eDespesas->integerValue();
  v.estoqueMinimo = eEstoqueMinimo->integerValue();
  v.estoqueMaximo = eEstoqueMaximo->integerValue();
  v.peso = ePeso->value();
  v.origem = origemItems->checkedId() < 0 ? 0 : origemItems->checkedId();
  for (const TaxSetBranch& set : taxSetBranches()) v.taxSets[set.branch] = taxSetValues(set.branch);
  v.today = QDate::currentDate();
  return v;
}

void TFrmNovo::btGravarClick() {
  NewProductEntry entry;
  entry.codes = codes();
  entry.nome = eNome->text();
  entry.tipo = eTipo->text();
  entry.fabricante = eFabricante->text();
  entry.unidade = eUnidade->text();
  entry.filo = eFilo->text();
  entry.comissaoText = eComissao->text();
  entry.ncmText = eNCM->text();
  if (const QStringList errors = newProductErrors(entry); !errors.isEmpty()) {
    Dialogs::error(newProductErrorsMessage(errors));
    return;
  }
  if (!saves_)
    saves_ = std::make_unique<BranchChange>(*this, IBDados.Params(), [this](const QString& target) {
      showStatus(target.isEmpty() ? QString() : QStringLiteral("Gravando produto ") + target);
    });
  // A save that did not reach every database keeps the fields: saving again finishes it, with
  // the values first sent (the databases written hold those rows already).
  ChangeIntent intent = newProductIntent(enteredValues());
  if (saves_->unfinished() && saves_->intent().codes == intent.codes) {
    if (!saves_->intent().sameChangeAs(intent))
      Dialogs::information(QStringLiteral("Os campos mudaram desde o primeiro envio: as lojas que faltam recebem o produto "
                                          "como foi enviado da primeira vez. Corrija depois na edição do produto."));
    intent = saves_->intent();
  }
  if (!saves_->run(newProductPlan(intent, BranchConnections()), QStringLiteral("Dados gravado...."))) return;
  IBDados.Close();
  IBDados.setDatabaseName(BranchPath(BranchId::VeloPonto));  // where the save ends, as before
  LimparCampos();
  btGravar->setEnabled(false);
  eCodigo->setFocus();
}

}  // namespace mercalis
