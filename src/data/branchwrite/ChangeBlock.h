#pragma once
// A database's part of a change as one EXECUTE BLOCK: the operation's id marked first, then each
// statement with its row checks, which raise what rowsMissingIn reads back. Through the web
// server the values are written in; directly, they are the block's parameters.
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "data/branchwrite/BranchExecutor.h"

namespace mercalis {

// The text that stands in a statement's text for one of its parameters (its position among
// them, its name), its value taken from the statement.
using BlockValue = std::function<QString(const PlannedStatement& from, const QString& sql, int position, const QString& name)>;
// What follows "execute block [(...)] as": the declarations, then "begin" to "end".
QString changeBlockBody(const QString& operationId, const std::vector<PlannedStatement>& statements, const BlockValue& value);
// The whole block with every value written in as its literal.
QString changeBlock(const QString& operationId, const std::vector<PlannedStatement>& statements);
// The failure a block's refusal stands for, when it is one of the block's own row checks.
std::optional<RowsMissing> rowsMissingIn(const QString& engineMessage, const std::vector<PlannedStatement>& statements);

}  // namespace mercalis
