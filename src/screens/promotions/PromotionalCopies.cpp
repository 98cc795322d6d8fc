#include "screens/promotions/PromotionalCopies.h"

#include <QDate>
#include <QJsonArray>
#include <algorithm>
#include <cmath>

#include "platform/Error.h"

#include "screens/promotions/CodeRanges.h"
#include "util/CostRecord.h"
#include "util/IntentValues.h"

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

QString copyFromReferenceSql() {
  QStringList names, values;
  for (const CopyColumn& c : kCopyColumns) {
    names << QLatin1String(c.name);
    values << copyExpression(c);
  }
  return QStringLiteral("Insert into Produtos (") + names.join(QStringLiteral(", ")) + QStringLiteral(") select ") +
         values.join(QStringLiteral(", ")) + QStringLiteral(" from Produtos r where r.Codigo = :xReferencia");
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

struct ReadCopies {
  int32_t reference;
  std::vector<int32_t> codes;
  QString nome, classe;
  QDate today;
  std::vector<BranchId> targets;
};

ReadCopies readCopies(const ChangeIntent& intent) {
  const QJsonObject& v = intent.values;
  ReadCopies copies{intentCode(v.value("referencia"), QStringLiteral("de referência")), {},
                    intentText(v.value("nome"), QStringLiteral("NOME"), 30),
                    intentText(v.value("classe"), QStringLiteral("CLASSE"), 40),
                    intentDate(v.value("data"), QStringLiteral("do custo")), {}};
  for (const QJsonValue& c : v.value("codigos").toArray()) {
    const int32_t code = intentCode(c, QStringLiteral("da cópia"));
    if (FaixaPromocional(code) == 0 || std::count(copies.codes.begin(), copies.codes.end(), code))
      throw Error(QStringLiteral("O código %1 não é o de uma cópia promocional nova.").arg(code));
    copies.codes.push_back(code);
  }
  if (copies.codes.empty()) throw Error(QStringLiteral("A alteração não tem cópia a cadastrar."));
  const std::vector<BranchId>& taking = operationOrder(BranchOperation::PromotionalInsertion);
  for (const QString& target : intent.targets) {
    const BranchId branch = intentBranch(target);
    if (std::find(taking.begin(), taking.end(), branch) == taking.end() ||
        std::count(copies.targets.begin(), copies.targets.end(), branch))
      throw Error(QStringLiteral("A loja %1 não recebe cópias promocionais.").arg(target));
    copies.targets.push_back(branch);
  }
  if (copies.targets.empty()) throw Error(QStringLiteral("A alteração não tem loja a gravar."));
  return copies;
}

PlannedStatement copyStatement(int code, int reference, const QString& cd, const QString& branchName) {
  PlannedStatement copy(copyFromReferenceSql(), true);
  copy.noRowsMessage = QStringLiteral("Produto %1 não encontrado na loja %2.").arg(reference).arg(branchName);
  copy.param(QStringLiteral("Codigo")).setAsInteger(code);
  copy.param(QStringLiteral("Codigo_Referencia")).setAsInteger(reference);
  copy.param(QStringLiteral("CD")).setAsString(cd);
  copy.param(QStringLiteral("xReferencia")).setAsInteger(reference);
  return copy;
}

}  // namespace

ChangeIntent promotionalCopyIntent(const PromotionalCopyValues& values) {
  ChangeIntent intent;
  intent.kind = ChangeKind::PromotionalCopies;
  QStringList codes{QString::number(values.reference)};
  QJsonArray copies;
  for (int code : values.codes) {
    codes << QString::number(code);
    copies << QString::number(code);
  }
  intent.codes = codes.join(QStringLiteral(", "));
  intent.key = QStringLiteral("COPIAS_PROMOCIONAIS:") + codes.join(QLatin1Char(':'));
  intent.values = {{"referencia", QString::number(values.reference)},
                   {"codigos", copies},
                   {"nome", values.nome},
                   {"classe", values.classe},
                   {"data", values.today.toString(Qt::ISODate)}};
  for (BranchId branch : operationOrder(BranchOperation::PromotionalInsertion)) intent.targets << branchOf(branch).Name;
  return intent;
}

WritePlan promotionalCopyPlan(const ChangeIntent& intent, const std::function<QString(const QString& target)>& connectionOf) {
  const ReadCopies copies = readCopies(intent);
  WritePlan plan;
  plan.intent = intent;
  for (BranchId branch : copies.targets) {
    DatabasePlan& database = plan.addDatabase(branchOf(branch).Name, connectionOf(branchOf(branch).Name));
    for (int code : copies.codes) {
      PlannedStatement cost(costRecordInsertSql());
      bindCostRecord(cost, code, copies.today);
      PlannedStatement commission(commissionUpdateSql(), true);
      commission.param(QStringLiteral("xComissao")).setAsFloat(CalculaComissao(code, copies.nome, copies.classe));
      commission.param(QStringLiteral("xCodigo")).setAsInteger(code);
      database.statements.insert(database.statements.end(),
                                 {copyStatement(code, copies.reference, copyCd(branch, copies.reference), database.target),
                                  cost, commission});
    }
  }
  return plan;
}

QString describePromotionalCopies(const ChangeIntent& intent) {
  const ReadCopies copies = readCopies(intent);
  QStringList codes, targets;
  for (int code : copies.codes)
    codes << QStringLiteral("%1 (comissão %2)").arg(code).arg(CalculaComissao(code, copies.nome, copies.classe));
  for (BranchId branch : copies.targets) targets << branchOf(branch).Name;
  return QStringLiteral("Cópias promocionais do produto %1 (%2): %3, com a linha de custo de %4, em %5.")
      .arg(copies.reference)
      .arg(copies.nome, codes.join(QStringLiteral(", ")), copies.today.toString(QStringLiteral("dd/MM/yyyy")),
           targets.join(QStringLiteral(", ")));
}

}  // namespace mercalis
