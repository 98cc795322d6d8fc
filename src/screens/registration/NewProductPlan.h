#pragma once
// The new product's save as a plan: in each of the seven databases, for each of the six codes,
// the PRODUTOS row with that branch's tax set, the zeroed CALCULO row and the commission, all
// in one transaction. Written again (a retry after the values changed or a lost answer), the
// rows already there take the typed fields and keep their stock, prices and cost data.
#include <QDate>
#include <QString>
#include <array>
#include <functional>
#include <map>

#include "data/branchwrite/WritePlan.h"
#include "screens/registration/TaxSets.h"

namespace mercalis {

struct NewProductValues {
  std::array<int64_t, 6> codes{};  // the ordinary code first, then 50.000 to 90.000
  QString nome, fabricante, classe, tipo, cor, unidade, filo, ncm, cest;
  int64_t embalagem = 0, despesa = 0, estoqueMinimo = 0, estoqueMaximo = 0;
  double peso = 0;
  int origem = 0;
  std::map<BranchId, TaxSetValues> taxSets;
  QDate today;
};

// The connection string of each database, in the insertion order.
WritePlan newProductPlan(const NewProductValues& values, const std::function<QString(BranchId)>& connectionOf);

}  // namespace mercalis
