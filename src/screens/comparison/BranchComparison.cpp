#include "screens/comparison/BranchComparison.h"

#include <algorithm>

#include "platform/dataset/ValueText.h"


namespace mercalis {

// These texts are captions and also act as field names in differs, so neither may equal a PRODUTOS
// column name.
const char* const kCommissionsLabel = "Comissões";
const char* const kFamilyCodesLabel = "Códigos da família";

const std::vector<ComparedField>& comparedFields() { return sharedProductFields(); }

// CODIGO lands at index 0, field i at i + 1 and COMISSAO last, at index 13 with the twelve fields
// above.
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
  // No rows leaves the default state, Missing: the database answered but lacks the product.
  if (rows.isEmpty()) return snapshot;
  snapshot.state = BranchSnapshot::State::Read;
  // The first row stands in until the reference itself turns up. With reference 5000123 and rows
  // 5000100 and 5000123 the second is taken; without a match it stays 5000100, the lowest code
  // under the select's order.
  const QVariantList* chosen = &rows.first();
  const qsizetype commission = qsizetype(comparedFields().size()) + 1;
  for (const QVariantList& row : rows) {
    snapshot.codes << row.value(0).toLongLong();
    snapshot.commissions[row.value(0).toLongLong()] = row.value(commission);
    if (row.value(0).toLongLong() == reference) chosen = &row;
  }
  // differs compares the two code lists position by position, so their order must not depend on
  // how the rows arrived.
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

// The field is looked at only for a Read snapshot, which is why familyCodesText and
// commissionsText can pass an empty one to get the text of the other states.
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

QList<qint64> commissionsDiffering(const BranchSnapshot& source, const BranchSnapshot& other) {
  QList<qint64> codes;
  for (const auto& [code, value] : source.commissions) {
    const auto there = other.commissions.find(code);
    if (there != other.commissions.end() && valueText(there->second) != valueText(value)) codes << code;
  }
  return codes;
}

bool differs(const BranchSnapshot& source, const BranchSnapshot& other, const QString& field) {
  if (source.state != BranchSnapshot::State::Read || other.state != BranchSnapshot::State::Read) return false;
  if (field == QString::fromUtf8(kFamilyCodesLabel)) return source.codes != other.codes;
  if (field == QString::fromUtf8(kCommissionsLabel)) return !commissionsDiffering(source, other).isEmpty();
  return cellText(source, field) != cellText(other, field);
}

// A branch that merely lacks codes is not returned, so a caller that also inserts rows has to ask
// missingCodes as well.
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

QString commissionsText(const BranchSnapshot& snapshot) {
  if (snapshot.state != BranchSnapshot::State::Read) return cellText(snapshot, {});
  QStringList parts;
  for (const auto& [code, value] : snapshot.commissions) parts << QStringLiteral("%1: %2").arg(code).arg(valueText(value));
  return parts.join(QStringLiteral("; "));
}

// Only the source's codes are walked, so extra codes in the other database go unreported and are
// left alone. Source 5000123, 6000123 against 5000123 gives 6000123. A Missing snapshot has no
// codes, so the source's whole list comes back.
QList<qint64> missingCodes(const BranchSnapshot& source, const BranchSnapshot& other) {
  QList<qint64> missing;
  if (source.state != BranchSnapshot::State::Read || other.state == BranchSnapshot::State::Unreachable) return missing;
  for (qint64 code : source.codes)
    if (!other.codes.contains(code)) missing << code;
  return missing;
}

}  // namespace mercalis
