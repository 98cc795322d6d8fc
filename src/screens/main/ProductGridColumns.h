#pragma once
#include <vector>

#include "platform/grid/GridColumn.h"

namespace mercalis {

// The columns of the main grid Grade at start, by position (the quick edit refers to these
// positions). Titles are the fields' labels unless the screen names its own.
std::vector<GridColumn> productGridColumns();

// The name a clerk reads for a product field, as the filter dialog lists it: its grid title,
// else a written-out name (GALPAO1 is "Galpão 1"); empty for a field that is not a product's.
QString productFieldTitle(const QString& fieldName);

}  // namespace mercalis
