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
// the copy takes the reference row of its own database; unlessPresent adds nothing where the
// copy is there already (a retry).
QString copyFromReferenceSql(bool unlessPresent);
QString commissionUpdateSql();                     // :xComissao, :xCodigo
QString quantitiesUpdateSql(const QString& table); // :xQuant1 to :xQuant4, :xCodigo

// The copies of the reference product under the new codes, in the five databases that take
// them, each with its cost row and its commission (the rule for the code with the reference
// product's name and class); a database without the reference product refuses the copy.
WritePlan promotionalCopyPlan(int reference, const std::vector<int>& codes, const QString& nome, const QString& classe,
                              const std::function<QString(BranchId)>& connectionOf, const QDate& today);

}  // namespace mercalis
