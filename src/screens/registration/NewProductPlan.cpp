#include "screens/registration/NewProductPlan.h"

#include <QJsonArray>
#include <QStringList>
#include <optional>

#include "platform/Error.h"

#include "screens/registration/NewProductSql.h"
#include "screens/registration/ProductCommission.h"
#include "util/CostRecord.h"

namespace mercalis {
namespace {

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


// The values as the record keeps them, and back.
template <typename T>
struct TaxMember {
  const char* name;
  T TaxSetValues::*member;
};
constexpr TaxMember<QString> kTaxTexts[] = {{"cstIcms", &TaxSetValues::cstIcms},
                                            {"cstPisCofins", &TaxSetValues::cstPisCofins},
                                            {"cstIpi", &TaxSetValues::cstIpi}};
constexpr TaxMember<int32_t> kTaxIntegers[] = {{"cfopDentro", &TaxSetValues::cfopDentro}, {"cfopFora", &TaxSetValues::cfopFora}};
constexpr TaxMember<double> kTaxNumbers[] = {
    {"pis", &TaxSetValues::pis},
    {"cofins", &TaxSetValues::cofins},
    {"icmsCpfDentro", &TaxSetValues::icmsCpfDentro},
    {"icmsCnpjDentro", &TaxSetValues::icmsCnpjDentro},
    {"icmsCpfFora", &TaxSetValues::icmsCpfFora},
    {"icmsCnpjFora", &TaxSetValues::icmsCnpjFora},
    {"ipi", &TaxSetValues::ipi},
    {"st", &TaxSetValues::st}};

QJsonObject taxJson(const TaxSetValues& t) {
  QJsonObject j;
  for (const auto& m : kTaxTexts) j.insert(QLatin1String(m.name), t.*m.member);
  for (const auto& m : kTaxIntegers) j.insert(QLatin1String(m.name), t.*m.member);
  for (const auto& m : kTaxNumbers) j.insert(QLatin1String(m.name), t.*m.member);
  return j;
}

TaxSetValues taxFromJson(const QJsonObject& j) {
  TaxSetValues t;
  for (const auto& m : kTaxTexts) t.*m.member = j.value(QLatin1String(m.name)).toString();
  for (const auto& m : kTaxIntegers) t.*m.member = j.value(QLatin1String(m.name)).toInt();
  for (const auto& m : kTaxNumbers) t.*m.member = j.value(QLatin1String(m.name)).toDouble();
  return t;
}

int64_t integerOf(const QJsonValue& v) {
  bool ok = false;
  const int64_t n = v.toString().toLongLong(&ok);
  if (!ok) throw Error(QStringLiteral("Número inválido no registro do cadastro de produto."));
  return n;
}

struct TextValue {
  const char* name;
  QString NewProductValues::*member;
};
constexpr TextValue kTexts[] = {{"nome", &NewProductValues::nome},   {"fabricante", &NewProductValues::fabricante},
                                {"classe", &NewProductValues::classe}, {"tipo", &NewProductValues::tipo},
                                {"cor", &NewProductValues::cor},     {"unidade", &NewProductValues::unidade},
                                {"filo", &NewProductValues::filo},   {"ncm", &NewProductValues::ncm},
                                {"cest", &NewProductValues::cest}};
struct IntegerValue {
  const char* name;
  int64_t NewProductValues::*member;
};
constexpr IntegerValue kIntegers[] = {{"embalagem", &NewProductValues::embalagem},
                                      {"despesa", &NewProductValues::despesa},
                                      {"estoqueMinimo", &NewProductValues::estoqueMinimo},
                                      {"estoqueMaximo", &NewProductValues::estoqueMaximo}};

// A branch of the insertion by its name.
std::optional<BranchId> newProductTarget(const QString& name) {
  for (BranchId branch : operationOrder(BranchOperation::NewProductInsertion))
    if (branchOf(branch).Name == name) return branch;
  return std::nullopt;
}

NewProductValues valuesOf(const ChangeIntent& intent) {
  const QJsonObject& j = intent.values;
  NewProductValues v;
  const QJsonArray codes = j.value("codigos").toArray();
  if (codes.size() != qsizetype(v.codes.size())) throw Error(QStringLiteral("O registro do cadastro não tem os seis códigos."));
  for (size_t i = 0; i < v.codes.size(); ++i) v.codes[i] = integerOf(codes[qsizetype(i)]);
  for (const TextValue& t : kTexts) v.*t.member = j.value(QLatin1String(t.name)).toString();
  for (const IntegerValue& n : kIntegers) v.*n.member = integerOf(j.value(QLatin1String(n.name)));
  v.peso = j.value("peso").toDouble();
  v.origem = j.value("origem").toInt();
  v.today = QDate::fromString(j.value("data").toString(), Qt::ISODate);
  if (!v.today.isValid()) throw Error(QStringLiteral("Data inválida no registro do cadastro de produto."));
  const QJsonObject taxes = j.value("fiscal").toObject();
  for (BranchId branch : operationOrder(BranchOperation::NewProductInsertion)) {
    const QString name = branchOf(branch).Name;
    if (taxes.contains(name)) v.taxSets[branch] = taxFromJson(taxes.value(name).toObject());
  }
  return v;
}

}  // namespace

ChangeIntent newProductIntent(const NewProductValues& values) {
  ChangeIntent intent;
  intent.kind = ChangeKind::NewProduct;
  QStringList codes;
  QJsonArray codeList;
  for (int64_t code : values.codes) {
    codes << QString::number(code);
    codeList.append(QString::number(code));
  }
  intent.codes = codes.join(QStringLiteral(", "));
  intent.key = QStringLiteral("CADASTRO_PRODUTO:") + codes.join(u',');
  QJsonObject& j = intent.values;
  j.insert("codigos", codeList);
  for (const TextValue& t : kTexts) j.insert(QLatin1String(t.name), values.*t.member);
  for (const IntegerValue& n : kIntegers) j.insert(QLatin1String(n.name), QString::number(values.*n.member));
  j.insert("peso", values.peso);
  j.insert("origem", values.origem);
  j.insert("data", values.today.toString(Qt::ISODate));
  QJsonObject taxes;
  for (const auto& [branch, tax] : values.taxSets) taxes.insert(branchOf(branch).Name, taxJson(tax));
  j.insert("fiscal", taxes);
  for (BranchId branch : operationOrder(BranchOperation::NewProductInsertion)) intent.targets << branchOf(branch).Name;
  return intent;
}

WritePlan newProductPlan(const ChangeIntent& intent, const std::function<QString(const QString& target)>& connectionOf) {
  const NewProductValues values = valuesOf(intent);
  WritePlan plan;
  plan.intent = intent;
  for (const QString& target : intent.targets) {
    const std::optional<BranchId> branch = newProductTarget(target);
    if (!branch) throw Error(QStringLiteral("A loja \"%1\" não recebe o cadastro de produto.").arg(target.left(30)));
    DatabasePlan& database = plan.addDatabase(target, connectionOf(target));
    for (int64_t code : values.codes) {
      PlannedStatement insert(newProductInsertSql());
      bindProductRow(insert, values, code, *branch);
      PlannedStatement cost(costRecordInsertSql());
      bindCostRecord(cost, code, values.today);
      database.statements.insert(database.statements.end(), {insert, cost, commission(values, code)});
    }
  }
  return plan;
}

QString describeNewProduct(const ChangeIntent& intent) {
  return QStringLiteral("Produto %1 \"%2\" (%3), códigos %4.")
      .arg(intent.values.value("codigos").toArray().first().toString(), intent.values.value("nome").toString(),
           intent.values.value("fabricante").toString(), intent.codes);
}

}  // namespace mercalis
