/*
 * Works out which promotional copies a product family lacks, finds a free code for a range, and
 * builds the statements and the write plan that insert the copies. The column table drives the
 * insert: each entry becomes one column name and one select expression, so the two lists stay in
 * step. The plan holds two statement lists for each database, one for the first run and one for a
 * rewrite that must cope with rows already written. Database lookups and connection names come in
 * as functions.
 */
#include "screens/promotions/PromotionalCopies.h"

#include <QDate>
#include <cmath>

#include "screens/promotions/CodeRanges.h"
#include "util/CostRecord.h"

namespace mercalis {
namespace {

// How a column of the copy gets its value.
enum class Source { NewCode, Reference, Text, Integer, Rounded, Double, ZeroInteger, ZeroDouble, Cd };
// The name serves as the target column and, for Text, Integer, Double and Rounded, also as the
// column read from the reference row.
struct CopyColumn {
  const char* name;
  Source source;
};
// The order here sets the order of both the column list and the select list. The stock and the
// four Dorval columns start at zero instead of being copied, and Comissao is absent because a
// later statement of the plan sets it.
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

// The copy's value of a column, read from the reference row r in the same statement.
QString copyExpression(const CopyColumn& column) {
  const QString name = QLatin1String(column.name);
  switch (column.source) {
    // The cast gives the parameter a type, since a bare parameter in a select list has no column
    // to take one from.
    case Source::NewCode: return QStringLiteral("cast(:Codigo as integer)");
    case Source::Reference: return QStringLiteral("cast(:Codigo_Referencia as integer)");
    // A null in the reference row becomes an empty text here, or zero in the numeric cases below,
    // so the copy holds no nulls in these columns.
    case Source::Text: return QStringLiteral("coalesce(r.%1, '')").arg(name);
    case Source::Integer:
    case Source::Double: return QStringLiteral("coalesce(r.%1, 0)").arg(name);
    // Rounds to a whole number before the cast: 12.6 is stored as 13, and null as 0.
    case Source::Rounded: return QStringLiteral("cast(round(coalesce(r.%1, 0), 0) as integer)").arg(name);
    case Source::ZeroInteger: return QStringLiteral("0");
    // The exponent makes this a double precision literal, where a plain 0 would be an integer.
    case Source::ZeroDouble: return QStringLiteral("0e0");
    case Source::Cd: return QStringLiteral("cast(:CD as varchar(20))");
  }
  // The nine sources all return above; this only gives the function an end for the compiler.
  return {};
}

}  // namespace

// Codes outside ranges 5 to 9 have no effect. A family with codes in ranges 5 and 7 gives 6, 8, 9,
// and an empty family gives all five.
std::vector<int> rangesWithoutCopy(const std::vector<int>& familyCodes) {
  std::vector<int> missing;
  for (int faixa = 5; faixa <= 9; ++faixa) {
    bool held = false;
    for (int code : familyCodes) held = held || FaixaPromocional(code) == faixa;
    if (!held) missing.push_back(faixa);
  }
  return missing;
}

// Suppose the range starts at 500 and the head office holds 503, 504 and 506. The candidate starts
// at 503, passes 504 and stops at 505; 500 to 502 are not offered. If a branch holds 505, the
// search restarts at 506 and reaches 507. The lookup must return ascending, distinct codes,
// because the first one that differs from the candidate ends the run.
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
    // A run that reaches the end of the range leaves the candidate one past the last code.
    if (candidate > last) return std::nullopt;
    if (!lookups.takenInBranches(candidate)) return candidate;
    // The start grows on every pass, so the loop ends; a taken last code moves it past the range.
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

// An insert from a select adds no row when the reference product is missing, which is how that
// case shows. The extra condition uses :Codigo a second time, so both forms take the same
// parameters.
QString copyFromReferenceSql(bool unlessPresent) {
  QStringList names, values;
  for (const CopyColumn& c : kCopyColumns) {
    names << QLatin1String(c.name);
    values << copyExpression(c);
  }
  QString sql = QStringLiteral("Insert into Produtos (") + names.join(QStringLiteral(", ")) + QStringLiteral(") select ") +
                values.join(QStringLiteral(", ")) + QStringLiteral(" from Produtos r where r.Codigo = :xReferencia");
  if (unlessPresent) sql += QStringLiteral(" and not exists (select 1 from Produtos c where c.Codigo = :Codigo)");
  return sql;
}

QString commissionUpdateSql() {
  return QStringLiteral("Update Produtos Set Comissao = :xComissao Where Codigo = :xCodigo");
}

// The table name goes into the text because SQL does not accept a parameter in its place.
QString quantitiesUpdateSql(const QString& table) {
  return "Update " + table +
         " Set Quant1 = :xQuant1, Quant2 = :xQuant2, Quant3 = :xQuant3, Quant4 = :xQuant4 Where Codigo = :xCodigo";
}

namespace {

// The flag passed on is the reverse of unlessPresent. In the first-run form, zero rows means that
// the reference product is missing; in the retry form it can also mean that the copy already
// exists.
PlannedStatement copyStatement(bool unlessPresent, int code, int reference, const QString& cd, const QString& branchName) {
  PlannedStatement copy(copyFromReferenceSql(unlessPresent), !unlessPresent);
  copy.noRowsMessage = QStringLiteral("Produto %1 não encontrado na loja %2.").arg(reference).arg(branchName);
  copy.param(QStringLiteral("Codigo")).setAsInteger(code);
  copy.param(QStringLiteral("Codigo_Referencia")).setAsInteger(reference);
  copy.param(QStringLiteral("CD")).setAsString(cd);
  copy.param(QStringLiteral("xReferencia")).setAsInteger(reference);
  return copy;
}

}  // namespace

WritePlan promotionalCopyPlan(int reference, const std::vector<int>& codes, const QString& nome, const QString& classe,
                              const std::function<QString(BranchId)>& connectionOf, const QDate& today) {
  WritePlan plan;
  plan.operation = QStringLiteral("Cópias promocionais");
  QStringList codeTexts{QString::number(reference)};
  for (int code : codes) codeTexts << QString::number(code);
  plan.codes = codeTexts.join(QStringLiteral(", "));
  plan.right = QStringLiteral("Visualiza_Promocoes");
  for (BranchId branch : operationOrder(BranchOperation::PromotionalInsertion)) {
    DatabasePlan& database = plan.addDatabase(branchOf(branch).Name, connectionOf(branch));
    for (int code : codes) {
      // The first run and the rewrite use different cost statements, bound to the same code and
      // date.
      PlannedStatement cost(costRecordInsertSql()), costAgain(costRecordRewriteSql());
      bindCostRecord(cost, code, today);
      bindCostRecord(costAgain, code, today);
      // Must follow the copy, because it updates the row that the copy inserts. The same statement
      // serves both lists, as setting the same value again changes nothing.
      PlannedStatement commission(commissionUpdateSql(), true);
      commission.param(QStringLiteral("xComissao")).setAsFloat(CalculaComissao(code, nome, classe));
      commission.param(QStringLiteral("xCodigo")).setAsInteger(code);
      // Worked out inside the branch loop because the same copy holds a different CD in the Dorval
      // database than in the others.
      const QString cd = copyCd(branch, reference);
      database.statements.insert(database.statements.end(),
                                 {copyStatement(false, code, reference, cd, database.target), cost, commission});
      database.rewrite.insert(database.rewrite.end(),
                              {copyStatement(true, code, reference, cd, database.target), costAgain, commission});
    }
    // The check protects front() from an empty list; only the first new code is read back.
    if (!codes.empty()) database.readBack = rowReadBack(QStringLiteral("Produtos"), QStringLiteral("Codigo"), codes.front());
  }
  return plan;
}

}  // namespace mercalis
