#include "screens/comparison/BranchComparison.h"

#include <algorithm>

#include "platform/dataset/ValueText.h"
#include "util/InsertSql.h"
#include "screens/registration/NewProductSql.h"
#include "screens/registration/TaxSets.h"
#include "util/CostRecord.h"


namespace mercalis {

const char* const kCommissionsLabel = "Comissões";
const char* const kFamilyCodesLabel = "Códigos da família";

const std::vector<ComparedField>& comparedFields() {
  static const std::vector<ComparedField> fields = {
      {"NOME", "Nome"},       {"TIPO", "Tipo"},         {"COR", "Cor"},
      {"CLASSE", "Classe"},   {"FILO", "Filo"},         {"FABRICANTE", "Fabricante"},
      {"UNIDADE", "Unidade"}, {"EAN", "EAN"},           {"NCM", "NCM"},
      {"CEST", "CEST"},       {"EMBALAGEM", "Embalagem"}, {"CODIGO_REFERENCIA", "Código de Referência"},
  };
  return fields;
}

QString familySelectSql() {
  QStringList columns{QStringLiteral("CODIGO")};
  for (const ComparedField& f : comparedFields()) columns << QString::fromLatin1(f.name);
  columns << QStringLiteral("COMISSAO");
  return QStringLiteral("select %1 from PRODUTOS where CODIGO_REFERENCIA = :xCodigo order by CODIGO")
      .arg(columns.join(QStringLiteral(", ")));
}

BranchSnapshot snapshotFromRows(BranchId branch, qint64 reference, const QList<QVariantList>& rows) {
  BranchSnapshot snapshot;
  snapshot.branch = branch;
  if (rows.isEmpty()) return snapshot;
  snapshot.state = BranchSnapshot::State::Read;
  const QVariantList* chosen = &rows.first();
  const qsizetype commission = qsizetype(comparedFields().size()) + 1;
  for (const QVariantList& row : rows) {
    snapshot.codes << row.value(0).toLongLong();
    snapshot.commissions[row.value(0).toLongLong()] = row.value(commission);
    if (row.value(0).toLongLong() == reference) chosen = &row;
  }
  std::sort(snapshot.codes.begin(), snapshot.codes.end());
  const auto& fields = comparedFields();
  for (size_t i = 0; i < fields.size(); ++i) snapshot.values[QString::fromLatin1(fields[i].name)] = chosen->value(qsizetype(i) + 1);
  return snapshot;
}

namespace {

QString valueText(const QVariant& value) {
  if (!value.isValid() || value.isNull()) return {};
  if (value.typeId() == QMetaType::Double) return valuetext::formatFloat(value.toDouble());  // "2,5", as the clerk writes it
  return value.toString();
}

}  // namespace

QString cellText(const BranchSnapshot& snapshot, const QString& field) {
  switch (snapshot.state) {
    case BranchSnapshot::State::Missing: return QStringLiteral("(sem o produto)");
    case BranchSnapshot::State::Unreachable: return QStringLiteral("(inacessível)");
    case BranchSnapshot::State::Read: break;
  }
  const auto found = snapshot.values.find(field);
  return found == snapshot.values.end() ? QString() : valueText(found->second);
}

QString familyCodesText(const BranchSnapshot& snapshot) {
  if (snapshot.state != BranchSnapshot::State::Read) return cellText(snapshot, {});
  QStringList codes;
  for (qint64 code : snapshot.codes) codes << QString::number(code);
  return codes.join(QStringLiteral(", "));
}

bool differs(const BranchSnapshot& source, const BranchSnapshot& other, const QString& field) {
  if (source.state != BranchSnapshot::State::Read || other.state != BranchSnapshot::State::Read) return false;
  if (field == QString::fromUtf8(kFamilyCodesLabel)) return source.codes != other.codes;
  if (field == QString::fromUtf8(kCommissionsLabel)) {
    for (const auto& [code, value] : source.commissions) {
      const auto there = other.commissions.find(code);
      if (there != other.commissions.end() && valueText(there->second) != valueText(value)) return true;
    }
    return false;
  }
  return cellText(source, field) != cellText(other, field);
}

std::vector<BranchId> branchesToWrite(const BranchSnapshot& source, const std::vector<BranchSnapshot>& branches,
                                      const QStringList& fields) {
  std::vector<BranchId> result;
  for (const BranchSnapshot& branch : branches) {
    if (branch.branch == source.branch) continue;
    if (std::any_of(fields.begin(), fields.end(), [&](const QString& f) { return differs(source, branch, f); }))
      result.push_back(branch.branch);
  }
  return result;
}

QString propagationSql(const QStringList& fields) {
  QStringList assignments;
  for (const QString& f : fields) assignments << QStringLiteral("%1 = :x%1").arg(f);
  return QStringLiteral("update PRODUTOS set %1 where CODIGO_REFERENCIA = :xCodigo").arg(assignments.join(QStringLiteral(", ")));
}

namespace {

QVariant rowValue(const QVariantMap& row, const QString& column) { return row.value(column.toUpper()); }

// A family row the database lacks, as the source holds it; stock and prices start at zero there,
// as for a product registered in that branch.
void bindMissingRow(PlannedStatement& s, const QVariantMap& row, BranchId branch, qint64 reference) {
  for (TParam& p : s.params.items()) {
    const QString column = p.Name();
    if (column.compare(QLatin1String("CD"), Qt::CaseInsensitive) == 0) {
      p.setAsString(newProductCd(branch, reference));
    } else if (newProductBranchColumn(column)) {
      p.setAsInteger(0);
    } else {
      const QVariant v = rowValue(row, column);
      const bool number = v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
      const bool integer = v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Short;
      p.setValue(number ? FieldType::Float : integer ? FieldType::LargeInt : FieldType::String, v);
    }
  }
}

void addMissingRow(DatabasePlan& database, const QVariantMap& row, BranchId branch, qint64 reference, const QDate& today) {
  const qint64 code = rowValue(row, QStringLiteral("CODIGO")).toLongLong();
  PlannedStatement insert(insertSql(QStringLiteral("produtos"), newProductColumns()));
  PlannedStatement insertAgain(rewriteSql(QStringLiteral("produtos"), newProductColumns(), {QStringLiteral("Codigo")}, {}));
  for (PlannedStatement* s : {&insert, &insertAgain}) bindMissingRow(*s, row, branch, reference);
  PlannedStatement cost(costRecordRewriteSql());
  bindCostRecord(cost, code, today);
  PlannedStatement commission(newProductCommissionSql(), true);
  commission.param(QStringLiteral("xComissao")).setValue(FieldType::Float, rowValue(row, QStringLiteral("COMISSAO")));
  commission.param(QStringLiteral("xCodigo")).setAsLargeInt(code);
  // A database that lost the product may still hold its cost row: it keeps that one.
  database.statements.insert(database.statements.end(), {insert, cost, commission});
  database.rewrite.insert(database.rewrite.end(), {insertAgain, cost, commission});
}

FieldType parameterType(const QString& field) {
  return field == QLatin1String("EMBALAGEM") || field == QLatin1String("CODIGO_REFERENCIA") ? FieldType::Integer
                                                                                             : FieldType::String;
}

}  // namespace

QString commissionsText(const BranchSnapshot& snapshot) {
  if (snapshot.state != BranchSnapshot::State::Read) return cellText(snapshot, {});
  QStringList parts;
  for (const auto& [code, value] : snapshot.commissions) parts << QStringLiteral("%1: %2").arg(code).arg(valueText(value));
  return parts.join(QStringLiteral("; "));
}

QList<qint64> missingCodes(const BranchSnapshot& source, const BranchSnapshot& other) {
  QList<qint64> missing;
  if (source.state != BranchSnapshot::State::Read || other.state == BranchSnapshot::State::Unreachable) return missing;
  for (qint64 code : source.codes)
    if (!other.codes.contains(code)) missing << code;
  return missing;
}

WritePlan propagationPlan(const PropagationRequest& request, const BranchSnapshot& source,
                          const std::vector<BranchSnapshot>& branches, const QList<QVariantMap>& sourceRows,
                          const std::function<QString(BranchId)>& connectionOf, const QDate& today) {
  WritePlan plan;
  plan.operation = QStringLiteral("Propagação de ") + branchOf(source.branch).Name;
  plan.codes = QString::number(request.reference);
  plan.right = QStringLiteral("Altera_Cadastro");
  const QString commissions = QString::fromUtf8(kCommissionsLabel);
  QStringList plainFields = request.fields;
  plainFields.removeAll(commissions);
  for (const BranchSnapshot& branch : branches) {
    if (branch.branch == source.branch || branch.state == BranchSnapshot::State::Unreachable) continue;
    DatabasePlan& database = plan.addDatabase(branchOf(branch.branch).Name, connectionOf(branch.branch));
    const QList<qint64> missing = request.insertMissing ? missingCodes(source, branch) : QList<qint64>{};
    for (const QVariantMap& row : sourceRows)
      if (missing.contains(rowValue(row, QStringLiteral("CODIGO")).toLongLong()))
        addMissingRow(database, row, branch.branch, request.reference, today);
    // An inserted row tells whether a commit whose answer was lost went through.
    if (!missing.isEmpty()) database.readBack = rowReadBack(QStringLiteral("Produtos"), QStringLiteral("Codigo"), missing.first());
    QStringList differing;
    for (const QString& f : plainFields)
      if (differs(source, branch, f)) differing << f;
    if (!differing.isEmpty()) {
      PlannedStatement update(propagationSql(differing), true);
      for (const QString& f : differing) {
        const auto value = source.values.find(f);
        update.param(QStringLiteral("x") + f).setValue(parameterType(f), value == source.values.end() ? QVariant() : value->second);
      }
      update.param(QStringLiteral("xCodigo")).setAsLargeInt(request.reference);
      database.statements.push_back(update);
      database.rewrite.push_back(update);
    }
    if (request.fields.contains(commissions) && differs(source, branch, commissions)) {
      for (const auto& [code, value] : source.commissions) {
        if (!branch.codes.contains(code)) continue;
        PlannedStatement update(newProductCommissionSql());
        update.param(QStringLiteral("xComissao")).setValue(FieldType::Float, value);
        update.param(QStringLiteral("xCodigo")).setAsLargeInt(code);
        database.statements.push_back(update);
        database.rewrite.push_back(update);
      }
    }
    if (database.statements.empty()) plan.databases.pop_back();  // nothing differs there
  }
  return plan;
}

}  // namespace mercalis
