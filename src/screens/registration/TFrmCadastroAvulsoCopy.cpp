// "Gravar": the product row and its cost row into the destination, in one transaction, with one
// summary; a copy that did not finish is finished by saving it again.
#include <QComboBox>
#include <QDate>
#include <QLabel>

#include "data/StatementSteps.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/widgets/NumberEdit.h"
#include "screens/promotions/CodeRanges.h"
#include "screens/registration/ProductCopyPlan.h"
#include "screens/registration/ProductCopySql.h"
#include "util/BranchChange.h"
#include "util/IntentValues.h"
#include "screens/registration/TFrmCadastroAvulso.h"

namespace mercalis {

QJsonObject TFrmCadastroAvulso::readTravellingProduct() const {
  QJsonObject product;
  for (const QString& column : travellingColumns()) {
    const Field& field = QryDados.FieldByName(column);
    // A missing text travels empty, a missing packing or weight as 0; the reference stays unset.
    const QVariant value = column == QLatin1String("CODIGO_REFERENCIA") ? field.Value()
                           : column == QLatin1String("EMBALAGEM")       ? QVariant(field.AsInteger())
                           : column == QLatin1String("PESO")            ? QVariant(field.AsFloat())
                                                                        : QVariant(field.AsString());
    product.insert(column, productColumnJson(column, value));
  }
  return product;
}

void TFrmCadastroAvulso::Button1Click() {
  showStatus(QStringLiteral("Iniciando processos"));
  if (eOrigem->currentIndex() == eDestino->currentIndex())
    return refuse(QStringLiteral("Loja destino e origem são iguais"), eOrigem);
  const auto origin = chosen(eOrigem);
  const auto destination = chosen(eDestino);
  // Without a branch there is no database to reach.
  if (!origin) return refuse(QStringLiteral("Escolha a loja origem"), eOrigem);
  if (!destination) return refuse(QStringLiteral("Escolha a loja destino"), eDestino);
  // A code beyond every range would wrap into another product's code.
  const int64_t typed = eCodigo->integerValue();
  if (typed < 1 || typed > rangeLastCode(9)) return refuse(QStringLiteral("Código inválido..."), eCodigo);
  const auto code = int32_t(typed);

  // A copy that did not finish (a refusal, a lost answer) is taken up as it was read.
  const bool takenUp = copies_ && copies_->unfinished() && copied_.codes == QString::number(code) &&
                       copied_.targets == QStringList{branchOf(*destination).Name};
  if (!takenUp) {
    showStatus(QStringLiteral("Conectado loja origem"));
    pointAt(*origin);
    showStatus(QStringLiteral("Colhendo dados da loja origem"));
    beginRead(QryDados, copySourceSql());
    QryDados.ParamByName(QStringLiteral("xCodigo")).setAsInteger(code);
    QryDados.Open();
    if (QryDados.IsEmpty()) return refuse(QStringLiteral("Código não cadastrado"), eCodigo);
    copied_ = productCopyIntent({code, *origin, *destination, readTravellingProduct(), QDate::currentDate()});

    showStatus(QStringLiteral("Conectando loja destino"));
    pointAt(*destination);
    showStatus(QStringLiteral("Verificando se já está cadastrado na loja destino"));
    beginRead(QryDados, copyExistsSql(code));
    QryDados.Open();
    if (!QryDados.IsEmpty()) return refuse(QStringLiteral("Código já cadastrado na loja destino"), eDestino);
  }

  showStatus(QStringLiteral("Inserindo produto na loja destino"));
  if (!copies_) copies_ = std::make_unique<BranchChange>(*this, IBDados.Params());
  const bool copied = copies_->run(productCopyPlan(copied_, catalogueConnection),
                                   QStringLiteral("Produto importado, favor cadastrar indices fiscais na loja"));
  Label5->clear();
  if (!copied) return;
  eOrigem->setFocus();
  Label4->clear();
  eCodigo->setValue(0);
}

}  // namespace mercalis
