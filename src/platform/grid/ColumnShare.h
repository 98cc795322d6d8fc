#pragma once
#include <vector>

namespace mercalis {

// The widths of columns that want `wanted` pixels each, in `room` pixels: all they want when it
// fits; otherwise the widest give way first, every column keeping what it wants up to one level
// chosen so the columns fill the room, and none below `least` (the grid scrolls then).
std::vector<int> shareWidths(const std::vector<int>& wanted, int room, int least = 30);

}  // namespace mercalis
