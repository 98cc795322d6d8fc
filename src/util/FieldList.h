#pragma once
#include <QString>

class QComboBox;
class QListWidget;

namespace mercalis {

class DataSet;
class Field;

// Clears the list and adds one entry per field of the dataset, in field order: the field's
// name when useFieldNames is true, else its display label. Each entry carries its field's name
// (Qt::UserRole), read back with FieldOfEntry.
void FillFieldList(const DataSet& dataSet, QComboBox& list, bool useFieldNames);
void FillFieldList(const DataSet& dataSet, QListWidget& list, bool useFieldNames);

// The field an entry carries; nullptr for no entry or a field the dataset no longer has.
Field* FieldOfEntry(const DataSet& dataSet, const QComboBox& list, int index);
Field* FieldOfEntry(const DataSet& dataSet, const QListWidget& list, int index);

}  // namespace mercalis
