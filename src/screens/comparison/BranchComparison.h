#pragma once
// Comparison of one product family across the seven branch databases: what each database holds
// of the registration data and which cells differ from a chosen source.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <map>
#include <vector>

#include "plugin/Branch.h"
#include "util/SharedProductFields.h"

namespace mercalis {

// The registration fields compared (the family's shared fields), in the order of the rows,
// with their captions.
using ComparedField = SharedProductField;
const std::vector<ComparedField>& comparedFields();
extern const char* const kCommissionsLabel;  // the commission of each code of the family
extern const char* const kFamilyCodesLabel;  // the last row: the family's codes present

// What one database holds of the family.
struct BranchSnapshot {
  enum class State { Read, Missing, Unreachable };
  BranchId branch = BranchId::Dorval;
  State state = State::Missing;
  QString message;                     // the engine's message when unreachable
  std::map<QString, QVariant> values;  // the reference product's row, by field name
  QList<qint64> codes;                 // every code of the family, ascending
  std::map<qint64, QVariant> commissions;  // COMISSAO of every code
};

// Rows of the family in one database: CODIGO first, then the compared fields, then COMISSAO.
QString familySelectSql();
// The reference product's row (CODIGO = reference), else the family's first row.
BranchSnapshot snapshotFromRows(BranchId branch, qint64 reference, const QList<QVariantList>& rows);

// The text of one cell: the value, or what the database lacks.
QString cellText(const BranchSnapshot& snapshot, const QString& field);
QString familyCodesText(const BranchSnapshot& snapshot);
QString commissionsText(const BranchSnapshot& snapshot);  // "5000123: 1; 6000123: 3"
// The source's codes that the other database lacks (all of them when it lacks the product);
// nothing for a database that was not read.
QList<qint64> missingCodes(const BranchSnapshot& source, const BranchSnapshot& other);
// The codes both hold whose commissions differ, ascending.
QList<qint64> commissionsDiffering(const BranchSnapshot& source, const BranchSnapshot& other);
// True when both hold the family and the field's values differ; the codes row compares the sets,
// the commissions row the codes both hold.
bool differs(const BranchSnapshot& source, const BranchSnapshot& other, const QString& field);

// The branches that hold the family, are not the source and differ in at least one field.
std::vector<BranchId> branchesToWrite(const BranchSnapshot& source, const std::vector<BranchSnapshot>& branches,
                                      const QStringList& fields);

}  // namespace mercalis
