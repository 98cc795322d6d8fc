/*
 * Plans the copy of one product into a single destination. The insert list serves a first attempt
 * and the rewrite list a repeated one, and both are filled by the same two binders from the same
 * column lists. The caller has already read the product from its origin and chosen the code.
 */
#include "screens/registration/ProductCopyPlan.h"

#include "util/InsertSql.h"
#include "screens/registration/ProductCopySql.h"

namespace mercalis {
namespace {

// Paired with TravellingProduct::texts by index, so both must keep the same order.
const QStringList kTextColumns = {"Nome", "Fabricante", "Classe", "Tipo", "Cor", "Unidade", "Filo"};

void bindProduct(PlannedStatement& s, const TravellingProduct& product, int32_t code) {
  s.param(QStringLiteral("Codigo")).setAsInteger(code);
  // Stops at the shorter list; a missing text leaves its parameter unset instead of reading past
  // the end.
  for (int i = 0; i < product.texts.size() && i < kTextColumns.size(); ++i) s.param(kTextColumns[i]).setAsString(product.texts[i]);
  s.param(QStringLiteral("Embalagem")).setAsInteger(product.embalagem);
  s.param(QStringLiteral("Peso")).setAsFloat(product.peso);
  // The origin's stock does not travel: the copy starts at zero.
  s.param(QStringLiteral("Estoque_Atual")).setAsInteger(0);
  TParam& referencia = s.param(QStringLiteral("Codigo_Referencia"));
  // A missing reference is bound as an Integer without a value, because toInt() would turn it into
  // 0, a reference to code 0.
  if (product.referencia.isValid() && !product.referencia.isNull())
    referencia.setAsInteger(product.referencia.toInt());
  else
    referencia.setValue(FieldType::Integer, {});
}

void bindCostRecord(PlannedStatement& s, int32_t code, const QDate& today) {
  s.param(QStringLiteral("loja")).setAsString(QStringLiteral("VENTOSA"));
  s.param(QStringLiteral("codigo")).setAsInteger(code);
  s.param(QStringLiteral("data")).setAsDate(today);
  s.param(QStringLiteral("dt_entrada")).setAsDate(today);
}

}  // namespace

WritePlan productCopyPlan(const TravellingProduct& product, int32_t code, const QString& destinationName,
                          const QString& destinationConnection, const QDate& today) {
  WritePlan plan;
  plan.operation = QStringLiteral("Cadastro avulso");
  plan.codes = QString::number(code);
  plan.right = QStringLiteral("Cadastra_Novo");
  DatabasePlan& database = plan.addDatabase(destinationName, destinationConnection);
  PlannedStatement insert(copyProductInsertSql()), cost(copyCostRecordInsertSql());
  bindProduct(insert, product, code);
  bindCostRecord(cost, code, today);
  // Written again, the row keeps what the destination did with it; a missing cost row is added.
  PlannedStatement insertAgain(rewriteSql(QStringLiteral("produtos"), copyProductColumns(), {QStringLiteral("Codigo")}, {}));
  PlannedStatement costAgain(
      rewriteSql(QStringLiteral("calculo"), copyCostRecordColumns(), {QStringLiteral("loja"), QStringLiteral("codigo")}, {}));
  bindProduct(insertAgain, product, code);
  bindCostRecord(costAgain, code, today);
  database.statements = {insert, cost};
  database.rewrite = {insertAgain, costAgain};
  // The product row alone is read back, since the cost row is written in the same transaction.
  database.readBack = rowReadBack(QStringLiteral("Produtos"), QStringLiteral("Codigo"), code);
  return plan;
}

}  // namespace mercalis
