#include "platform/dialogs/ErrorBox.h"

#include "platform/Error.h"
#include "platform/dialogs/Dialogs.h"

namespace mercalis {

void withErrorBox(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    showErrorBox(e);
  }
}

void showErrorBox(const std::exception& failure) { Dialogs::error(messageOf(failure), {}, detailsOf(failure)); }

}  // namespace mercalis
