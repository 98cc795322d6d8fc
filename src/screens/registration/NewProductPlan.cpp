/*
 * Turns the values of a new product into a write plan without touching a database. For each branch
 * it walks the six codes and fills two parallel lists: plain inserts for the first attempt and
 * rewrites for a repeated one. Both lists bind their rows through the same helpers, so a column
 * added to the row needs its value set in one place only. The order of branches comes from
 * operationOrder, and the caller supplies the connections.
 */
#include "screens/registration/NewProductPlan.h"

#include <QStringList>

#include "util/InsertSql.h"
#include "screens/registration/NewProductSql.h"
#include "screens/registration/ProductCommission.h"
#include "util/CostRecord.h"

namespace mercalis {
namespace {

// A rewrite takes the typed fields and leaves the code and the branch's own columns alone.
QString productRewriteSql() {
  // The comparison ignores case, as newProductBranchColumn does. Codigo is left out because it is
  // the key by which the existing row is found.
  QStringList updated;
  for (const QString& c : newProductColumns())
    if (c.compare(QLatin1String("Codigo"), Qt::CaseInsensitive) != 0 && !newProductBranchColumn(c)) updated << c;
  return rewriteSql(QStringLiteral("produtos"), newProductColumns(), {QStringLiteral("Codigo")}, updated);
}

// Fills every column of newProductColumns by name, for the insert and the rewrite alike. A column
// added to that list needs a line here too.
void bindProductRow(PlannedStatement& s, const NewProductValues& v, int64_t code, BranchId branch) {
  // A branch without an entry in the map gets a default TaxSetValues instead of an exception from
  // at().
  const TaxSetValues tax = v.taxSets.count(branch) ? v.taxSets.at(branch) : TaxSetValues{};
  auto param = [&s](const char* name) -> TParam& { return s.param(QLatin1String(name)); };
  param("Codigo").setAsInteger(int32_t(code));
  param("Nome").setAsString(v.nome);
  param("Fabricante").setAsString(v.fabricante);
  param("Classe").setAsString(v.classe);
  param("Tipo").setAsString(v.tipo);
  param("Cor").setAsString(v.cor);
  param("Unidade").setAsString(v.unidade);
  param("Filo").setAsString(v.filo);
  param("Embalagem").setAsLargeInt(v.embalagem);
  param("Peso").setAsFloat(v.peso);
  param("Despesa").setAsLargeInt(v.despesa);  // the whole part only
  param("Estoque_Minimo").setAsLargeInt(v.estoqueMinimo);
  param("Estoque_Maximo").setAsLargeInt(v.estoqueMaximo);
  param("CFOP_Dentro_UF").setAsInteger(tax.cfopDentro);
  param("CFOP_Fora_UF").setAsInteger(tax.cfopFora);
  param("ICMS_DUF_CNPJ").setAsFloat(tax.icmsCnpjDentro);
  param("ICMS_FUF_CNPJ").setAsFloat(tax.icmsCnpjFora);
  param("ICMS_DUF_CPF").setAsFloat(tax.icmsCpfDentro);
  param("ICMS_FUF_CPF").setAsFloat(tax.icmsCpfFora);
  param("CST_PIS").setAsString(tax.cstPisCofins);
  param("CST_Cofins").setAsString(tax.cstPisCofins);
  param("CST_IPI").setAsString(tax.cstIpi);
  param("CST_ICMS").setAsString(tax.cstIcms);
  param("PIS").setAsFloat(tax.pis);
  param("Cofins").setAsFloat(tax.cofins);
  param("IPI").setAsFloat(tax.ipi);
  param("ICMS_ST").setAsFloat(tax.st);
  param("NCM").setAsString(v.ncm);
  param("Origem_Produto").setAsInteger(v.origem);
  // All six rows point to the ordinary code, the row of that code included, which makes them one
  // family that can be found by Codigo_Referencia.
  param("Codigo_Referencia").setAsInteger(int32_t(v.codes[0]));
  // These zeros matter for a new row; the rewrite leaves the six columns out of its update list.
  for (const char* zero : {"Estoque_Atual", "E_Neutro"}) param(zero).setAsInteger(0);
  for (const char* price : {"Dorval1", "Dorval2", "Dorval3", "Dorval4"}) param(price).setAsFloat(0);
  // Depends on the branch and the ordinary code, so the six rows of one branch share the value.
  param("CD").setAsString(newProductCd(branch, v.codes[0]));
  param("Cest").setAsString(v.cest);
}

PlannedStatement commission(const NewProductValues& v, int64_t code) {
  PlannedStatement s(newProductCommissionSql(), true);
  s.param(QStringLiteral("xCodigo")).setAsInteger(int32_t(code));
  // Computed from the row's own code, so the rows of one product may differ in commission.
  s.param(QStringLiteral("xComissao")).setAsFloat(productCommission(int(code), v.nome, v.classe, v.fabricante));
  return s;
}

}  // namespace

WritePlan newProductPlan(const NewProductValues& values, const std::function<QString(BranchId)>& connectionOf) {
  WritePlan plan;
  plan.operation = QStringLiteral("Cadastro de produto");
  QStringList codes;
  // The plan's text lists all six codes, the ordinary one first.
  for (int64_t code : values.codes) codes << QString::number(code);
  plan.codes = codes.join(QStringLiteral(", "));
  plan.right = QStringLiteral("Cadastra_Novo");
  for (BranchId branch : operationOrder(BranchOperation::NewProductInsertion)) {
    // The reference is used only within this pass, before the next addDatabase call.
    DatabasePlan& database = plan.addDatabase(branchOf(branch).Name, connectionOf(branch));
    for (int64_t code : values.codes) {
      PlannedStatement insert(newProductInsertSql());
      bindProductRow(insert, values, code, branch);
      PlannedStatement merge(productRewriteSql());
      bindProductRow(merge, values, code, branch);
      PlannedStatement cost(costRecordInsertSql());
      bindCostRecord(cost, code, values.today);
      PlannedStatement costAgain(costRecordRewriteSql());
      bindCostRecord(costAgain, code, values.today);
      // The commission must come after the insert: it is an update by Codigo and would match no
      // row before it.
      database.statements.insert(database.statements.end(), {insert, cost, commission(values, code)});
      // The commission statement is the same in both lists, since setting the same value again
      // changes nothing.
      database.rewrite.insert(database.rewrite.end(), {merge, costAgain, commission(values, code)});
    }
    // Only the ordinary code's row is named for reading back, as one database's statements share a
    // transaction.
    database.readBack = rowReadBack(QStringLiteral("Produtos"), QStringLiteral("Codigo"), values.codes[0]);
  }
  return plan;
}

}  // namespace mercalis
