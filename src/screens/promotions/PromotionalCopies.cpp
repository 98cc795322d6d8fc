#include "screens/promotions/PromotionalCopies.h"

#include <QDate>
#include <cmath>

#include "data/TKestIBQuery.h"
#include "screens/promotions/CodeRanges.h"

namespace mercalis {
namespace {

// How a column of the copy gets its value.
enum class Source { NewCode, Reference, Text, Integer, Rounded, Double, ZeroInteger, ZeroDouble, Cd };
struct CopyColumn {
  const char* name;
  Source source;
};
const CopyColumn kCopyColumns[] = {
    {"Codigo", Source::NewCode},          {"Nome", Source::Text},
    {"Fabricante", Source::Text},         {"Classe", Source::Text},
    {"Tipo", Source::Text},               {"Cor", Source::Text},
    {"Unidade", Source::Text},            {"Filo", Source::Text},
    {"Embalagem", Source::Integer},       {"Peso", Source::Double},
    {"Despesa", Source::Rounded},         {"Estoque_Minimo", Source::Integer},
    {"Estoque_Maximo", Source::Integer},  {"CFOP_Dentro_UF", Source::Integer},
    {"CFOP_Fora_UF", Source::Integer},    {"ICMS_DUF_CNPJ", Source::Double},
    {"ICMS_FUF_CNPJ", Source::Double},    {"ICMS_DUF_CPF", Source::Double},
    {"ICMS_FUF_CPF", Source::Double},     {"CST_PIS", Source::Text},
    {"CST_Cofins", Source::Text},         {"CST_IPI", Source::Text},
    {"CST_ICMS", Source::Text},           {"PIS", Source::Double},
    {"Cofins", Source::Double},           {"IPI", Source::Double},
    {"ICMS_ST", Source::Double},          {"NCM", Source::Text},
    {"Origem_Produto", Source::Integer},  {"Codigo_Referencia", Source::Reference},
    {"Estoque_Atual", Source::ZeroInteger}, {"E_Neutro", Source::ZeroInteger},
    {"Dorval1", Source::ZeroDouble},      {"Dorval2", Source::ZeroDouble},
    {"Dorval3", Source::ZeroDouble},      {"Dorval4", Source::ZeroDouble},
    {"CD", Source::Cd},
};

const char* const kCostColumns[] = {
    "Loja", "Codigo", "Data", "Dt_Entrada", "Nota_Fiscal", "IPI", "Financeiro", "Frete", "ICM_Entrada",
    "Valor_Fabrica", "Cat_Calculo", "Cat", "ICM_Saida", "Custo_Entrada", "Despesa", "Custo_Saida", "Lucro",
    "Vlr_AVista", "Vlr_30dd", "Vlr_3060dd", "Vlr_306090dd", "Vlr_Filial", "Lancado", "Pedido", "Vlr_Frete",
    "Vlr_IPI", "Vlr_Financeiro", "Vlr_ICME", "PIS", "Cofins", "Frete2", "Substituicao"};

template <typename Columns, typename NameOf>
QString insertSql(const QString& table, const Columns& columns, NameOf nameOf) {
  QStringList names, params;
  for (const auto& column : columns) {
    names << QLatin1String(nameOf(column));
    params << ":" + QLatin1String(nameOf(column));
  }
  return "Insert into " + table + " (" + names.join(", ") + ") values (" + params.join(", ") + ")";
}

}  // namespace

std::vector<int> rangesWithoutCopy(const std::vector<int>& familyCodes) {
  std::vector<int> missing;
  for (int faixa = 5; faixa <= 9; ++faixa) {
    bool held = false;
    for (int code : familyCodes) held = held || FaixaPromocional(code) == faixa;
    if (!held) missing.push_back(faixa);
  }
  return missing;
}

std::optional<int> findFreeCode(int faixa, const FreeCodeLookups& lookups) {
  const int last = rangeLastCode(faixa);
  int start = rangeFirstCode(faixa);
  while (start <= last) {
    const std::vector<int> codes = lookups.headOfficeCodes(start, last);
    int candidate = codes.empty() ? start : codes.front();
    for (int code : codes) {
      if (code != candidate) break;
      ++candidate;
    }
    if (candidate > last) return std::nullopt;
    if (!lookups.takenInBranches(candidate)) return candidate;
    start = candidate + 1;
  }
  return std::nullopt;
}

QString copyCd(BranchId database, int referenceCode) {
  return database == BranchId::Dorval ? headOfficeProductCd(referenceCode) : branchOf(database).Code;
}

QString familySql(int referenceCode) {
  return "Select Codigo, Dorval1 as Valor1, Dorval2 as Valor2, Dorval3 as Valor3, Dorval4 as Valor4, Quant1, "
         "Quant2, Quant3, Quant4 From Produtos Where Codigo_Referencia = " +
         QString::number(referenceCode) + " Order by Codigo";
}

QString headOfficeRangeSql() {
  return QStringLiteral(
      "select codigo, codigo_referencia from produtos where codigo between :xCodigo1 and :xCodigo2 order by codigo");
}

QString codeLookupSql(int code) {
  return "select codigo, codigo_referencia from produtos where codigo =" + QString::number(code);
}

QString referenceProductSql(int referenceCode) {
  return "Select * from produtos where codigo = " + QString::number(referenceCode);
}

QString copyInsertSql() {
  return insertSql(QStringLiteral("Produtos"), kCopyColumns, [](const CopyColumn& c) { return c.name; });
}

QString costRowInsertSql() {
  return insertSql(QStringLiteral("Calculo"), kCostColumns, [](const char* c) { return c; });
}

QString costRowLookupSql(int code) {
  return "Select Codigo From Calculo Where (Loja = 'VENTOSA') and (Codigo = " + QString::number(code) + ")";
}

QString commissionUpdateSql() {
  return QStringLiteral("Update Produtos Set Comissao = :xComissao Where Codigo = :xCodigo");
}

QString quantitiesUpdateSql(const QString& table) {
  return "Update " + table +
         " Set Quant1 = :xQuant1, Quant2 = :xQuant2, Quant3 = :xQuant3, Quant4 = :xQuant4 Where Codigo = :xCodigo";
}

void bindCopy(TKestIBQuery& insert, const DataSet& reference, int code, int referenceCode, const QString& cd) {
  for (const CopyColumn& column : kCopyColumns) {
    const QString name = QLatin1String(column.name);
    TParam& param = insert.ParamByName(name);
    switch (column.source) {
      case Source::NewCode: param.setAsInteger(code); break;
      case Source::Reference: param.setAsInteger(referenceCode); break;
      case Source::Text: param.setAsString(reference.FieldByName(name).AsString()); break;
      case Source::Integer: param.setAsInteger(reference.FieldByName(name).AsInteger()); break;
      case Source::Rounded: param.setAsInteger(int32_t(std::lround(reference.FieldByName(name).AsFloat()))); break;
      case Source::Double: param.setAsFloat(reference.FieldByName(name).AsFloat()); break;
      case Source::ZeroInteger: param.setAsInteger(0); break;
      case Source::ZeroDouble: param.setAsFloat(0.0); break;
      case Source::Cd: param.setAsString(cd); break;
    }
  }
}

void bindCostRow(TKestIBQuery& insert, int code) {
  const QDate today = QDate::currentDate();
  for (const char* column : kCostColumns) {
    const QString name = QLatin1String(column);
    TParam& param = insert.ParamByName(name);
    if (name == QLatin1String("Loja")) param.setAsString(QStringLiteral("VENTOSA"));
    else if (name == QLatin1String("Codigo")) param.setAsInteger(code);
    else if (name == QLatin1String("Data") || name == QLatin1String("Dt_Entrada")) param.setAsDate(today);
    else if (name == QLatin1String("Lancado")) param.setAsString(QStringLiteral("SIM"));
    else if (name == QLatin1String("Cat")) param.setAsInteger(0);
    else param.setAsFloat(0.0);
  }
}

}  // namespace mercalis
