#pragma once
// Rules of the promotional copies of a product family: which ranges lack a copy, the free-code
// search with its restart, what a copy and its cost row hold, and the statements they run.
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "data/branchwrite/WritePlan.h"
#include "plugin/Branch.h"

namespace mercalis {


// The promotional ranges (5 to 9) that none of the codes falls in, in the order 5 to 9.
std::vector<int> rangesWithoutCopy(const std::vector<int>& familyCodes);

// Where the free-code search looks: the head-office codes from `from` to `to` in ascending
// order, and whether one of the checked branches already holds a code.
struct FreeCodeLookups {
  std::function<std::vector<int>(int from, int to)> headOfficeCodes;
  std::function<bool(int code)> takenInBranches;
};
// The first code of the run of consecutive head-office codes that starts at the first
// head-office code from the search start (or the start itself when there is none); a code a
// branch holds restarts the search one above it. Nothing when the range has no code left.
std::optional<int> findFreeCode(int faixa, const FreeCodeLookups& lookups);

// PRODUTOS.CD of a copy: the head office's by the reference code, a branch's its own code.
QString copyCd(BranchId database, int referenceCode);

// Statements of the promotional copies.
QString familySql(int referenceCode);              // the main screen's load of the family grid
QString headOfficeRangeSql();                      // :xCodigo1 to :xCodigo2, ordered by code
QString codeLookupSql(int code);                   // one code in a branch
QString referenceProductSql(int referenceCode);    // Select * of the reference product
// "Insert into Produtos (37 columns) select ... from Produtos r where r.Codigo = :xReferencia":
// the copy takes the reference row of its own database.
QString copyFromReferenceSql();
QString commissionUpdateSql();                     // :xComissao, :xCodigo
QString quantitiesUpdateSql(const QString& table); // :xQuant1 to :xQuant4, :xCodigo

// What Criar asks: copies of the reference product under the new codes, in the databases that
// take them; the reference product's name and class (as the clerk's database holds them) give
// each copy's commission.
struct PromotionalCopyValues {
  int reference = 0;
  std::vector<int> codes;
  QString nome, classe;
  QDate today;  // of the cost rows
};
ChangeIntent promotionalCopyIntent(const PromotionalCopyValues& values);

// Each copy with its cost row and its commission (the rule for the code with the name and class)
// in every target; a database without the reference product refuses the copy, and so does one
// that holds the code already, whoever wrote it. Raises for an intent whose values cannot be
// used: codes outside the promotional ranges, a database that does not take copies.
WritePlan promotionalCopyPlan(const ChangeIntent& intent, const std::function<QString(const QString& target)>& connectionOf);

// "Cópias promocionais do produto 3500000 (PNEU 90/90-18): 6000003 (comissão 1), ... em DORVAL, ..."
QString describePromotionalCopies(const ChangeIntent& intent);

}  // namespace mercalis
