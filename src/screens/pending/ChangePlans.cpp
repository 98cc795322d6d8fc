#include "screens/pending/ChangePlans.h"

#include "platform/Error.h"
#include "screens/comparison/PropagationPlan.h"
#include "screens/main/QuickEdit.h"
#include "screens/promotions/PromotionalCopies.h"
#include "screens/registration/NewProductPlan.h"
#include "screens/registration/ProductCopyPlan.h"
#include "screens/registration/RegistrationEditPlan.h"

namespace mercalis {
namespace {

using ConnectionOf = std::function<QString(const QString& target)>;

struct KindPlan {
  ChangeKind kind;
  WritePlan (*plan)(const ChangeIntent&, const ConnectionOf&);
  QString (*describe)(const ChangeIntent&);
};

constexpr KindPlan kPlans[] = {
    {ChangeKind::QuickEdit, quickEditPlan, describeQuickEdit},
    {ChangeKind::NewProduct, newProductPlan, describeNewProduct},
    {ChangeKind::RegistrationEdit, registrationEditPlan, describeRegistrationEdit},
    {ChangeKind::ProductCopy, productCopyPlan, describeProductCopy},
    {ChangeKind::PromotionalCopies, promotionalCopyPlan, describePromotionalCopies},
    {ChangeKind::Propagation, propagationPlan, describePropagation},
};

const KindPlan& planOfKind(ChangeKind kind) {
  for (const KindPlan& k : kPlans)
    if (k.kind == kind) return k;
  throw Error(QStringLiteral("Este programa não sabe completar uma alteração do tipo \"%1\".").arg(kindText(kind)));
}

}  // namespace

WritePlan planOf(const ChangeIntent& intent, const ConnectionOf& connectionOf) {
  return planOfKind(intent.kind).plan(intent, connectionOf);
}

QString describeChange(const ChangeIntent& intent) { return planOfKind(intent.kind).describe(intent); }

}  // namespace mercalis
