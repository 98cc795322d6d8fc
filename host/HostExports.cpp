// The program's own exports, which modules call when they open and close.
#include <cstdint>

#include "HostWindow.h"

extern "C" __attribute__((visibility("default"))) void SetLibOpen(int32_t index) {
  if (HostWindow* window = HostWindow::instance()) window->moduleOpened(index);
}

extern "C" __attribute__((visibility("default"))) void ResetLibOpen(int32_t index) {
  if (HostWindow* window = HostWindow::instance()) window->moduleClosed(index);
}
