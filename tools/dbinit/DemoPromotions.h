#pragma once
// What the promotion screens show off in the demo: a product printed as new (Novidades 100) and
// a product whose only stock is in QUIRAMÇA, so the stock list shows a branch-only product.
#include <vector>

#include "dbinit/DemoCatalogue.h"
#include "data/firebird/FbApi.h"
#include "plugin/Branch.h"

namespace mercalis::dbinit {

void writePromotionDemo(fb::AttachmentHandle& attachment, fb::TransactionHandle& transaction,
                        const std::vector<const DemoProduct*>& products, BranchId database);

}  // namespace mercalis::dbinit
