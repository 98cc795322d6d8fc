/*
 * Keeps one fixed table of seven branches, built on the first call and not changed after, and
 * hands out references into it that stay valid while the program runs.
 */
#include "screens/registration/TaxSets.h"

namespace mercalis {

const std::array<TaxSetBranch, 7>& taxSetBranches() {
  using B = BranchId;
  static const std::array<TaxSetBranch, 7> sets = {{
      {B::Dorval, "Dorval_", "Dorval", "Dorval"},
      {B::Quiramca, "Quiramca_", QStringLiteral("Quiramça"), "Quiramca"},
      {B::Termiola, "Termiola_", "Termiolana", "Termiola"},
      {B::OrbelhaNova, "Orbelha_", "Orbelha Nova", "Orbelha"},
      {B::Funta, "Funta_", QStringLiteral("Funtá"), "Funta"},
      {B::Lumares, "Lumares_", "Ribalta", "Lumares"},
      {B::VeloPonto, "VP_", "Velo Ponto", "VeloPonto"},
  }};
  return sets;
}

const TaxSetBranch& taxSetOf(BranchId branch) {
  for (const TaxSetBranch& set : taxSetBranches())
    if (set.branch == branch) return set;
  // A branch outside the table gets the first set, Dorval's, so the caller has a set to read in
  // any case.
  return taxSetBranches()[0];
}

QString cstPisCofinsLabel(const TaxSetBranch& set) {
  return set.branch == BranchId::VeloPonto ? QStringLiteral("VeloPonto") : set.label;
}

QString newProductCd(BranchId branch, int64_t ordinaryCode) {
  if (branch != BranchId::Dorval) return branchOf(branch).Code;
  // The range is checked before the narrowing to int: 3000000000 is passed on as code 0, not as a
  // wrapped number.
  return ordinaryCode < INT32_MIN || ordinaryCode > INT32_MAX ? headOfficeProductCd(0)
                                                             : headOfficeProductCd(int(ordinaryCode));
}

}  // namespace mercalis
