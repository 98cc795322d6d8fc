#pragma once

namespace mercalis {

class DataGrid;

// The shared title look of the module's grids: every column title white and bold on
// red 86, green 125, blue 176 (the Windows colour value 11566422).
void StyleGridTitles(DataGrid& grid);

}  // namespace mercalis
