#pragma once
#include <vector>

#include "platform/grid/GridColumn.h"

namespace mercalis {

// The columns of the main grid Grade at start, by position (the quick edit refers to these
// positions). Titles are the fields' labels unless the screen names its own.
std::vector<GridColumn> productGridColumns();

}  // namespace mercalis
