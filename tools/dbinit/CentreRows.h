#pragma once
// Rows of a distribution-centre database: its products with their own stock, and orders
// of the last 90 days and a little beyond.
#include <QDate>
#include <vector>

#include "dbinit/DemoCatalogue.h"
#include "data/firebird/FbApi.h"

namespace mercalis::dbinit {

// `products` are the ordinary products of the chain; `centre` is the centre's index.
void writeCentreDemo(fb::AttachmentHandle& attachment, fb::TransactionHandle& transaction,
                     const std::vector<const DemoProduct*>& products, int centre, const QDate& today);

}  // namespace mercalis::dbinit
