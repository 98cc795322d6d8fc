/*
 * Sorts a dataset by building a fresh index on the chosen field, and alternates direction through
 * one remembered field name shared by all callers. A title click compares its field with that
 * name, sorts, and then stores or clears it.
 */
#include "util/GridSort.h"

#include "platform/Error.h"
#include "platform/dataset/DataSet.h"
#include "platform/dialogs/Dialogs.h"

namespace mercalis {

QString LastSortColumn;

// The result has at most 4 + 26 = 30 characters.
QString SortIndexName(const QString& fieldName) { return QStringLiteral("IDX_") + fieldName.left(26); }

void SortByColumn(DataSet& dataSet, const QString& fieldName, bool descending) {
  try {
    // The active index and field order are released before the definitions are cleared, so the
    // dataset is not left pointing at an index that is gone.
    dataSet.setIndexName({});
    dataSet.setIndexFieldNames({});
    dataSet.IndexDefs().clear();
    const QString name = SortIndexName(fieldName);
    dataSet.addIndex(name, fieldName, descending);
    dataSet.setIndexName(name);
    dataSet.First();
  } catch (const std::exception& e) {
    Dialogs::information(QStringLiteral("Não é possível ordenar por essa coluna: ") + messageOf(e));
  }
}

void SortByTitleClick(DataSet& dataSet, const QString& fieldName) {
  if (fieldName != LastSortColumn) {
    SortByColumn(dataSet, fieldName, false);
    LastSortColumn = fieldName;
  } else {
    SortByColumn(dataSet, fieldName, true);
    LastSortColumn.clear();
  }
}

}  // namespace mercalis
