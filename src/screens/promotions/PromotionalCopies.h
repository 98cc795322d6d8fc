#pragma once
// Rules of the promotional copies of a product family: which ranges lack a copy, the free-code
// search with its restart, what a copy and its cost row hold, and the statements they run.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "plugin/Branch.h"

namespace mercalis {

class DataSet;
class TKestIBQuery;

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
QString copyInsertSql();                           // Insert into Produtos, 37 parameters
QString costRowInsertSql();                        // Insert into Calculo, 32 parameters
QString costRowLookupSql(int code);                // the copy's 'VENTOSA' cost row
QString commissionUpdateSql();                     // :xComissao, :xCodigo
QString quantitiesUpdateSql(const QString& table); // :xQuant1 to :xQuant4, :xCodigo

// The parameters of copyInsertSql: the copy of `reference` (current row) under `code`.
void bindCopy(TKestIBQuery& insert, const DataSet& reference, int code, int referenceCode, const QString& cd);
// The parameters of costRowInsertSql for a copy created today.
void bindCostRow(TKestIBQuery& insert, int code);

}  // namespace mercalis
