#pragma once
// Rows of the support database: the branches taking quick edits, the picture address and
// the demo users' rights.
#include <QString>
#include <vector>

#include "dbinit/SetLayout.h"
#include "data/firebird/FbApi.h"

namespace mercalis::dbinit {

// One active FILIAIS_PF row per branch database, in catalogue order.
void writeBranchList(fb::AttachmentHandle& attachment, fb::TransactionHandle& transaction,
                     const std::vector<DatabaseFile>& branches);

void writeImageAddress(fb::AttachmentHandle& attachment, fb::TransactionHandle& transaction, const QString& url);

// AUTORIZA_PRODUTOS of the demo users (see the README for who may do what).
void writeDemoRights(fb::AttachmentHandle& attachment, fb::TransactionHandle& transaction);

}  // namespace mercalis::dbinit
