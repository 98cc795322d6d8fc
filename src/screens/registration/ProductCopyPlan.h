#pragma once
// The copy of one product into another branch's database as a change: what the clerk asked (the
// registration data read from the origin), and the plan that writes its PRODUTOS row and its
// cost row in one transaction.
#include <QDate>
#include <QJsonObject>
#include <QStringList>
#include <functional>

#include "data/branchwrite/WritePlan.h"
#include "plugin/Branch.h"

namespace mercalis {

// The PRODUTOS columns that travel with the copy, as read from the origin.
const QStringList& travellingColumns();

struct ProductCopyValues {
  int32_t code = 0;
  BranchId origin = BranchId::Dorval;
  BranchId destination = BranchId::Dorval;
  QJsonObject product;  // every travelling column, as productColumnJson keeps it
  QDate today;          // of the cost row
};

ChangeIntent productCopyIntent(const ProductCopyValues& values);

// The product row (stock at zero) and its cost row in the one target; the destination refuses
// the copy when it holds the code already, whoever wrote it. Raises for an intent whose values
// cannot be used.
WritePlan productCopyPlan(const ChangeIntent& intent, const std::function<QString(const QString& target)>& connectionOf);

// "Cadastro avulso do produto 6000123 (CORRENTE 428H) de QUIRAMÇA para LUMARES, ..."
QString describeProductCopy(const ChangeIntent& intent);

}  // namespace mercalis
