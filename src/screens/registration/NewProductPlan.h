#pragma once
// The new product's save as a plan: in each of the seven databases, for each of the six codes,
// the PRODUTOS row with that branch's tax set, the zeroed CALCULO row and the commission, all
// in one transaction. Written again, a database that holds the change already is left alone,
// and a code that another product took meanwhile is refused there, never written over.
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

ChangeIntent newProductIntent(const NewProductValues& values);
// Raises for an intent it would not build (codes that are no numbers, a branch not in the list).
WritePlan newProductPlan(const ChangeIntent& intent, const std::function<QString(const QString& target)>& connectionOf);
QString describeNewProduct(const ChangeIntent& intent);

}  // namespace mercalis
