#pragma once
// Propagar as a change: what the comparison showed, kept in the intent (per branch, each field's
// value from the source with the value that branch held, each commission, and the family rows it
// lacks), and the plan built from that alone, never from a new reading of the branches.
#include <QDate>
#include <QList>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <vector>

#include "data/branchwrite/WritePlan.h"
#include "screens/comparison/BranchComparison.h"

namespace mercalis {

// "update PRODUTOS set NOME = :xNOME, ... where CODIGO_REFERENCIA = :xCodigo": every row of the
// family, as the product editor's registration save writes them.
QString propagationSql(const QStringList& fields);

// What Propagar writes from the source into the other databases that were read: the chosen
// fields (kCommissionsLabel among them: each code's commission) where they differ, and, when
// repairing, the family rows a database lacks (copied from the source's rows, with a zeroed
// cost row and the source's commission). The source's rows are its whole PRODUTOS rows.
struct PropagationRequest {
  qint64 reference = 0;
  QStringList fields;
  bool insertMissing = false;
};
// The targets are the databases read that differ or lack rows, in the order of branches.
ChangeIntent propagationIntent(const PropagationRequest& request, const BranchSnapshot& source,
                               const std::vector<BranchSnapshot>& branches, const QList<QVariantMap>& sourceRows,
                               const QDate& today);

// In each target, first written: the missing rows (each with its cost row, kept where the
// branch still has one, and its commission), then the fields, then the commissions. Written
// again, the updates apply only where the branch still holds the value it held when the clerk
// compared (or already the new one); a branch changed since keeps its values. Raises for an
// intent whose values cannot be used.
WritePlan propagationPlan(const ChangeIntent& intent, const std::function<QString(const QString& target)>& connectionOf);

// "Propagação de DORVAL, produto 1200000:" and a line per branch with what it gets.
QString describePropagation(const ChangeIntent& intent);

}  // namespace mercalis
