#include "plugin/HostCalls.h"

#include <dlfcn.h>

#include "mercalis/plugin.h"

namespace mercalis {
namespace {

// The running program's own module, looked up and released again on every call.
void callProgramExport(const char* name, int32_t index) {
  void* program = dlopen(nullptr, RTLD_LAZY);
  if (!program) return;
  try {
    if (auto fn = reinterpret_cast<MercalisLibStateFn>(dlsym(program, name))) fn(index);
  } catch (...) {
    // The host's own failures are not the module's to report.
  }
  dlclose(program);
}

}  // namespace

void callHostSetLibOpen(int32_t index) { callProgramExport("SetLibOpen", index); }
void callHostResetLibOpen(int32_t index) { callProgramExport("ResetLibOpen", index); }

}  // namespace mercalis
