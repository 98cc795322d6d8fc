/*
 * Switches one branch off in FILIAIS_PF; the update takes its NOME from demoInactiveBranch, so the
 * reported branch and the changed row cannot differ.
 */
#include "dbinit/DemoBranchList.h"

#include "plugin/Branch.h"

namespace mercalis::dbinit {

QString demoInactiveBranch() { return branchOf(BranchId::VeloPonto).Name; }

void writeDemoInactiveBranch(fb::AttachmentHandle& attachment, fb::TransactionHandle& transaction) {
  fb::StatementHandle(attachment, transaction, QStringLiteral("update FILIAIS_PF set ATIVO = ? where NOME = ?"))
      .execute({QString::fromUtf8("NÃO"), demoInactiveBranch()});
}

}  // namespace mercalis::dbinit
