#pragma once
// Rows of the head office and branch databases besides the products: the distribution
// centres (CDS) and the promotion lists (TABELA).
#include <vector>

#include "dbinit/DemoCatalogue.h"
#include "dbinit/SetLayout.h"
#include "data/firebird/FbApi.h"

namespace mercalis::dbinit {

// One CDS row per distribution-centre database of the set, with its connection string.
void writeCentreList(fb::AttachmentHandle& attachment, fb::TransactionHandle& transaction,
                     const std::vector<DatabaseFile>& centres);

// The five fixed lists ("50000" to "90000") with copies that may join them, and two lists of
// our own with their title rows.
void writePromotionLists(fb::AttachmentHandle& attachment, fb::TransactionHandle& transaction,
                         const std::vector<const DemoProduct*>& products);

}  // namespace mercalis::dbinit
