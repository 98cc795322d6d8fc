#pragma once
// The demo's quick-edit branch list: one branch taken out of it, as a store that is closed for a
// while keeps its database but takes no propagated edits.
#include <QString>

#include "data/firebird/FbApi.h"

namespace mercalis::dbinit {

// FILIAIS_PF.NOME of the branch the demo marks inactive.
QString demoInactiveBranch();

// Marks that branch's FILIAIS_PF row "NÃO"; the others stay "SIM".
void writeDemoInactiveBranch(fb::AttachmentHandle& attachment, fb::TransactionHandle& transaction);

}  // namespace mercalis::dbinit
