/*
 * Builds the statements and the parameter values of one cost row. Both statements take their
 * columns from costRecordColumns and bindCostRecord sets parameters by those names, so a column
 * added to the list is written as 0 unless it gets a value there.
 */
#include "util/CostRecord.h"

#include "util/InsertSql.h"

namespace mercalis {

QStringList costRecordColumns() {
  static const QStringList columns = {
      "Loja",        "Codigo",      "Data",         "Dt_Entrada",    "Nota_Fiscal", "IPI",
      "Financeiro",  "Frete",       "ICM_Entrada",  "Valor_Fabrica", "Cat_Calculo", "Cat",
      "ICM_Saida",   "Custo_Entrada", "Despesa",    "Custo_Saida",   "Lucro",       "Vlr_AVista",
      "Vlr_30dd",    "Vlr_3060dd",  "Vlr_306090dd", "Vlr_Filial",    "Lancado",     "Pedido",
      "Vlr_Frete",   "Vlr_IPI",     "Vlr_Financeiro", "Vlr_ICME",    "PIS",         "Cofins",
      "Frete2",      "Substituicao"};
  return columns;
}

QString costRecordInsertSql() { return insertSql(QStringLiteral("calculo"), costRecordColumns()); }

QString costRecordRewriteSql() {
  // Loja and Codigo are the key by which a row already there is recognised.
  return rewriteSql(QStringLiteral("calculo"), costRecordColumns(), {QStringLiteral("Loja"), QStringLiteral("Codigo")}, {});
}

void bindCostRecord(PlannedStatement& s, int64_t code, const QDate& today) {
  // Must run first, because the lines below overwrite six of the 32 parameters; the other 26 stay
  // 0.0.
  for (TParam& p : s.params.items()) p.setAsFloat(0);
  s.param(QStringLiteral("Loja")).setAsString(QStringLiteral("VENTOSA"));
  s.param(QStringLiteral("Codigo")).setAsInteger(int32_t(code));
  s.param(QStringLiteral("Data")).setAsDate(today);
  s.param(QStringLiteral("Dt_Entrada")).setAsDate(today);
  s.param(QStringLiteral("Lancado")).setAsString(QStringLiteral("SIM"));
  s.param(QStringLiteral("Cat")).setAsInteger(0);
}

}  // namespace mercalis
