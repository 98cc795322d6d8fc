#include "screens/registration/ProductCopyPlan.h"

#include "platform/Error.h"
#include "screens/registration/ProductCopySql.h"
#include "util/IntentValues.h"

namespace mercalis {
namespace {

struct ReadCopy {
  int32_t code;
  BranchId origin, destination;
  QJsonObject product;
  QDate today;
};

ReadCopy readCopy(const ChangeIntent& intent) {
  const QJsonObject& v = intent.values;
  ReadCopy copy{intentCode(v.value("codigo"), QStringLiteral("do produto")), intentBranch(v.value("origem").toString()),
                intentBranch(v.value("destino").toString()), v.value("produto").toObject(),
                intentDate(v.value("data"), QStringLiteral("do custo"))};
  if (intent.targets != QStringList{branchOf(copy.destination).Name})
    throw Error(QStringLiteral("A cópia avulsa vai para uma loja só, a de destino."));
  if (copy.origin == copy.destination) throw Error(QStringLiteral("Loja destino e origem são iguais"));
  for (const QString& column : travellingColumns())
    if (!copy.product.contains(column)) throw Error(QStringLiteral("Falta o valor de %1 na cópia avulsa.").arg(column));
  return copy;
}

}  // namespace

const QStringList& travellingColumns() {
  static const QStringList columns = {"NOME", "FABRICANTE", "CLASSE", "TIPO", "COR", "UNIDADE",
                                      "FILO", "EMBALAGEM",  "PESO",   "CODIGO_REFERENCIA"};
  return columns;
}

ChangeIntent productCopyIntent(const ProductCopyValues& values) {
  ChangeIntent intent;
  intent.kind = ChangeKind::ProductCopy;
  intent.codes = QString::number(values.code);
  const QString destination = branchOf(values.destination).Name;
  intent.key = QStringLiteral("CADASTRO_AVULSO:%1:%2").arg(values.code).arg(destination);
  intent.values = {{"codigo", QString::number(values.code)},
                   {"origem", branchOf(values.origin).Name},
                   {"destino", destination},
                   {"produto", values.product},
                   {"data", values.today.toString(Qt::ISODate)}};
  intent.targets = {destination};
  return intent;
}

WritePlan productCopyPlan(const ChangeIntent& intent, const std::function<QString(const QString& target)>& connectionOf) {
  const ReadCopy copy = readCopy(intent);
  PlannedStatement insert(copyProductInsertSql()), cost(copyCostRecordInsertSql());
  insert.param(QStringLiteral("Codigo")).setAsInteger(copy.code);
  insert.param(QStringLiteral("Estoque_Atual")).setAsInteger(0);
  for (const QString& column : travellingColumns()) bindProductColumn(insert, column, column, copy.product.value(column));
  cost.param(QStringLiteral("loja")).setAsString(QStringLiteral("VENTOSA"));
  cost.param(QStringLiteral("codigo")).setAsInteger(copy.code);
  cost.param(QStringLiteral("data")).setAsDate(copy.today);
  cost.param(QStringLiteral("dt_entrada")).setAsDate(copy.today);
  WritePlan plan;
  plan.intent = intent;
  const QString destination = branchOf(copy.destination).Name;
  plan.addDatabase(destination, connectionOf(destination)).statements = {insert, cost};
  return plan;
}

QString describeProductCopy(const ChangeIntent& intent) {
  const ReadCopy copy = readCopy(intent);
  return QStringLiteral("Cadastro avulso do produto %1 (%2) de %3 para %4, com estoque zero e a linha de custo de %5.")
      .arg(copy.code)
      .arg(copy.product.value("NOME").toString(), branchOf(copy.origin).Name, branchOf(copy.destination).Name,
           copy.today.toString(QStringLiteral("dd/MM/yyyy")));
}

}  // namespace mercalis
