#pragma once
// The editor's registration save as a plan: the registration fields of every row of the family
// in the six databases that take them, each database in one transaction.
#include <QString>
#include <functional>

#include "data/branchwrite/WritePlan.h"
#include "plugin/Branch.h"

namespace mercalis {

struct RegistrationEdit {
  int64_t codigo = 0;      // the family written: the rows whose reference is this code
  int64_t referencia = 0;  // the reference they take
  QString nome, tipo, cor, classe, filo, fabricante, unidade, ean, alteradoPor;
};

WritePlan registrationEditPlan(const RegistrationEdit& edit, const std::function<QString(BranchId)>& connectionOf);

}  // namespace mercalis
