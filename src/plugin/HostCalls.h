#pragma once
#include <cstdint>

namespace mercalis {

// Tells the host that the module opened or closed, through the SetLibOpen / ResetLibOpen
// exports of the running program. A program without the export is told nothing; nothing
// here ever raises.
void callHostSetLibOpen(int32_t index);
void callHostResetLibOpen(int32_t index);

}  // namespace mercalis
