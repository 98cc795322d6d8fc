#pragma once
// The fields of the main screen's product list, in the order its search-field list shows them.
#include <QString>
#include <vector>

#include "platform/dataset/DataSet.h"

namespace mercalis {

struct ProductField {
  QString name;
  FieldType type;
  int size;  // characters of a text field
  QString label;
  QString displayFormat;
  QString editMask;
  FieldKind kind = FieldKind::Data;
};

const std::vector<ProductField>& productFields();  // 68 fields; Preco_Site is calculated

// Defines the fields on a closed dataset, so that every load fills them in this order.
void defineProductFields(DataSet& dataSet);
// Gives the fields the dataset holds their labels and formats (a load that takes its fields
// from the result brings them bare).
void applyProductFieldLabels(DataSet& dataSet);

}  // namespace mercalis
