/*
 * Fills a combo box or a list widget with a dataset's fields and finds the field behind an entry
 * again. The lookup goes by the name stored in the entry, not by its position or shown text, so a
 * caller may rename entries.
 */
#include "util/FieldList.h"

#include <QComboBox>
#include <QListWidget>

#include "platform/dataset/DataSet.h"

namespace mercalis {

namespace {

QString entryText(const Field& field, bool useFieldNames) {
  return useFieldNames ? field.FieldName() : field.DisplayLabel();
}

Field* fieldNamed(const DataSet& dataSet, const QVariant& name) {
  return name.isValid() ? dataSet.FindField(name.toString()) : nullptr;
}

}  // namespace

void FillFieldList(const DataSet& dataSet, QComboBox& list, bool useFieldNames) {
  list.clear();
  for (int i = 0; i < dataSet.fieldCount(); ++i) {
    const Field& field = dataSet.fieldAt(i);
    // The second argument is stored under Qt::UserRole, the role itemData reads by default.
    list.addItem(entryText(field, useFieldNames), field.FieldName());
  }
}

void FillFieldList(const DataSet& dataSet, QListWidget& list, bool useFieldNames) {
  list.clear();
  for (int i = 0; i < dataSet.fieldCount(); ++i) {
    const Field& field = dataSet.fieldAt(i);
    // Constructed with the list as parent, the entry adds itself and belongs to the list; an
    // addItem call is not needed.
    auto* entry = new QListWidgetItem(entryText(field, useFieldNames), &list);
    entry->setData(Qt::UserRole, field.FieldName());
  }
}

Field* FieldOfEntry(const DataSet& dataSet, const QComboBox& list, int index) {
  return index < 0 || index >= list.count() ? nullptr : fieldNamed(dataSet, list.itemData(index));
}

Field* FieldOfEntry(const DataSet& dataSet, const QListWidget& list, int index) {
  // item gives nullptr for an index out of range, so the index needs no check of its own.
  const QListWidgetItem* entry = list.item(index);
  return entry ? fieldNamed(dataSet, entry->data(Qt::UserRole)) : nullptr;
}

}  // namespace mercalis
