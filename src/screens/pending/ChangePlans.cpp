#include "screens/pending/ChangePlans.h"

#include "platform/Error.h"
#include "screens/main/QuickEdit.h"
#include "screens/registration/NewProductPlan.h"
#include "screens/registration/RegistrationEditPlan.h"

namespace mercalis {

WritePlan planOf(const ChangeIntent& intent, const std::function<QString(const QString& target)>& connectionOf) {
  switch (intent.kind) {
    case ChangeKind::QuickEdit: return quickEditPlan(intent, connectionOf);
    case ChangeKind::NewProduct: return newProductPlan(intent, connectionOf);
    case ChangeKind::RegistrationEdit: return registrationEditPlan(intent, connectionOf);
    default: break;
  }
  throw Error(QStringLiteral("Esta operação não pode ser completada por aqui."));
}

QString describeChange(const ChangeIntent& intent) {
  switch (intent.kind) {
    case ChangeKind::QuickEdit: return describeQuickEdit(intent);
    case ChangeKind::NewProduct: return describeNewProduct(intent);
    case ChangeKind::RegistrationEdit: return describeRegistrationEdit(intent);
    default: break;
  }
  return kindText(intent.kind);
}

}  // namespace mercalis
