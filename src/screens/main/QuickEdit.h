#pragma once
// The quick edit of a grid cell: which positions of the main grid may be edited, with what
// length limit and where the change goes, and the plan that writes it.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "data/branchwrite/WritePlan.h"

namespace mercalis {

struct QuickEditPosition {
  QString field;            // the column it writes
  int maxLength = 0;        // characters the box takes; 0: no limit
  bool propagated = true;   // every active branch; false: only the connected database
};

// By the position in the grid's current column order; nothing for a position that is not
// editable. The observations (position 0) are edited in their own dialog.
std::optional<QuickEditPosition> quickEditPosition(int gridPosition);
// The same rule by the column's name; nothing for a column the quick edit never writes.
std::optional<QuickEditPosition> quickEditField(const QString& fieldName);

// "Update Produtos Set <field> = :x<field> Where Codigo_Referencia = :xCodigo": the text trimmed
// and bound as text (also for number columns, which the engine converts), so the whole family
// of the row changes together. The field name must be one of the quick edit's own.
QString quickEditSql(const QString& fieldName);

// The branch databases that take a propagated edit, in the order returned.
QString activeBranchesSql();

// What the clerk asked: the field and family bound when the box opened, the value the cell held
// then (nothing for an empty cell) and the text typed.
struct QuickEditValues {
  QString field;
  int64_t reference = 0;
  std::optional<QString> old;
  QString text;
};

ChangeIntent quickEditIntent(const QuickEditValues& values, const QStringList& targets);

// The change of one field of a family in every target of the intent: a database that holds no
// row of the family has nothing to change; written again, a database keeps a value someone
// changed since. Raises for an intent whose field the quick edit never writes.
WritePlan quickEditPlan(const ChangeIntent& intent, const std::function<QString(const QString& target)>& connectionOf);
// "NOME do produto 1000123: "FREIO" → "FREIO A DISCO"".
QString describeQuickEdit(const ChangeIntent& intent);

}  // namespace mercalis
