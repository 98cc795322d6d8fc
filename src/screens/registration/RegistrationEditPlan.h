#pragma once
// The editor's registration save as a plan: the registration fields of every row of the family
// in the six databases that take them, with each row's commission for the new name, class and
// maker, each database in one transaction.
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "data/branchwrite/WritePlan.h"
#include "plugin/Branch.h"

namespace mercalis {

struct RegistrationEdit {
  int64_t codigo = 0;      // the family written: the rows whose reference is this code
  int64_t referencia = 0;  // the reference they take
  QString nome, tipo, cor, classe, filo, fabricante, unidade, ean, alteradoPor;
  // The shared descriptive fields as the editor loaded them (nothing: empty in the database).
  std::map<QString, std::optional<QString>> old;
  // The family's codes with the commission each takes for the new values.
  std::vector<std::pair<int64_t, double>> commissions;
};

// The descriptive fields that a replay finds as the editor loaded them, or already new.
const QStringList& registrationGuardedFields();

std::map<QString, std::optional<QString>> guardedFieldsOf(const RegistrationEdit& edit);

ChangeIntent registrationEditIntent(const RegistrationEdit& edit);
// Raises for an intent it would not build (codes that are no numbers, texts over their length).
WritePlan registrationEditPlan(const ChangeIntent& intent, const std::function<QString(const QString& target)>& connectionOf);
QString describeRegistrationEdit(const ChangeIntent& intent);

}  // namespace mercalis
