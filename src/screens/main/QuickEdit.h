#pragma once
// The quick edit of a grid cell: which positions of the main grid may be edited, with what
// length limit and where the change goes, and the plan that writes it.
#include <QString>
#include <optional>
#include <utility>
#include <vector>

#include "data/branchwrite/WritePlan.h"

namespace mercalis {

struct QuickEditPosition {
  int maxLength = 0;        // characters the box takes; 0: no limit
  bool propagated = true;   // every active branch; false: only the connected database
};

// By the position in the grid's current column order; nothing for a position that is not
// editable. The observations (position 0) are edited in their own dialog.
std::optional<QuickEditPosition> quickEditPosition(int gridPosition);

// "Update Produtos Set <field> = :x<field> Where Codigo_Referencia = :xCodigo": the text trimmed
// and bound as text (also for number columns, which the engine converts), so the whole family
// of the row changes together. The field name must be a grid column's own, never typed.
QString quickEditSql(const QString& fieldName);

// The branch databases that take a propagated edit, in the order returned.
QString activeBranchesSql();

// One database of a quick edit: the branch name and its connection string.
using QuickEditTarget = std::pair<QString, QString>;

// The change of one field of a family in every target; a database that holds no row of the
// family fails, so the row never shows a value that was not stored.
WritePlan quickEditPlan(const QString& fieldName, const QString& text, int64_t reference,
                        const std::vector<QuickEditTarget>& targets);

}  // namespace mercalis
