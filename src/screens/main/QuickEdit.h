#pragma once
// The quick edit of a grid cell: which positions of the main grid may be edited, with what
// length limit and where the change goes, and the statement that writes it.
#include <QString>
#include <optional>

namespace mercalis {

struct QuickEditPosition {
  int maxLength = 0;        // characters the box takes; 0: no limit
  bool propagated = true;   // every active branch; false: only the connected database
};

// By the position in the grid's current column order; nothing for a position that is not
// editable.
std::optional<QuickEditPosition> quickEditPosition(int gridPosition);

// "Update Produtos Set <field> = '<text>' Where Codigo_Referencia = <code>": the text trimmed and
// written as a string literal (also for number columns), so the product and every promotional
// copy made from it change together. The field name must be a grid column's own, never typed.
QString quickEditSql(const QString& fieldName, const QString& text, int codigo);

// The branch databases that take a propagated edit, in the order returned.
QString activeBranchesSql();

}  // namespace mercalis
