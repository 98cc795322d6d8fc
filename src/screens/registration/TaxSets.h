#pragma once
// The seven tax sets of a new product: which branch each belongs to, its field prefix, the
// label of its rows on the fiscal sub-pages and the key the save passes for it.
#include <QString>
#include <array>
#include <cstdint>

#include "plugin/Branch.h"

namespace mercalis {

struct TaxSetBranch {
  BranchId branch;
  QString prefix;  // "Dorval_": the set's fields are Dorval_CSTICMS, Dorval_ST...
  QString label;   // "Dorval"
  QString key;     // "Dorval", as GravarProduto takes it
};

// In the rows' order, which is also the order of the insertion.
const std::array<TaxSetBranch, 7>& taxSetBranches();
const TaxSetBranch& taxSetOf(BranchId branch);
// The label of a row on the sub-page "CST PIS/COFINS", where VELO PONTO reads "VeloPonto".
QString cstPisCofinsLabel(const TaxSetBranch& set);

// The thirteen values of one set as they are written.
struct TaxSetValues {
  QString cstIcms;
  int32_t cfopDentro = 0, cfopFora = 0;
  QString cstPisCofins;  // into CST_PIS and CST_COFINS
  double pis = 0, cofins = 0;
  double icmsCpfDentro = 0, icmsCnpjDentro = 0, icmsCpfFora = 0, icmsCnpjFora = 0;
  QString cstIpi;
  double ipi = 0, st = 0;
};

// PRODUTOS.CD of a new product's rows in a branch: the head office's by the ordinary code
// (COMERCIAL, IMPORTADORA, DORVAL), every other branch its own code.
QString newProductCd(BranchId branch, int64_t ordinaryCode);

}  // namespace mercalis
