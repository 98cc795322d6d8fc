// The library's C entry points. Nothing may leave them as an exception.
#include <QString>
#include <cstdlib>
#include <cstring>

#include "mercalis/plugin.h"
#include "platform/text/Win1252.h"
#include "plugin/OpenModule.h"

namespace {

// A newly allocated NUL-terminated UTF-16 copy, released by the caller with free().
void returnWideText(char16_t** result, const QString& text) {
  if (!result) return;
  *result = nullptr;
  const size_t bytes = (size_t(text.size()) + 1) * sizeof(char16_t);
  auto* copy = static_cast<char16_t*>(std::malloc(bytes));
  if (!copy) return;
  std::memcpy(copy, text.utf16(), bytes);  // utf16() ends in a NUL
  *result = copy;
}

QString hostText(const char* text) {
  return text ? mercalis::win1252::toQString(text, std::strlen(text)) : QString();
}

}  // namespace

extern "C" {

MERCALIS_EXPORT void Description(char16_t** result) {
  try {
    returnWideText(result, QStringLiteral("Produtos"));
  } catch (...) {
  }
}

MERCALIS_EXPORT void Category(char16_t** result) {
  try {
    returnWideText(result, QStringLiteral("Consultas"));
  } catch (...) {
  }
}

MERCALIS_EXPORT int32_t SelectIcon(void) { return 21; }

MERCALIS_EXPORT int32_t CategoryIcon(void) { return 2; }

MERCALIS_EXPORT void CallProc(const char* caption, void* parentWindow, int32_t index, int32_t /*reserved*/,
                              const char* databaseName, const char* userName, const char* password,
                              const char* /*reserved2*/) {
  try {
    mercalis::ModuleCall call;
    call.caption = hostText(caption);
    call.parentWindow = static_cast<QWidget*>(parentWindow);
    call.index = index;
    call.databaseName = hostText(databaseName);
    call.userName = hostText(userName);
    call.password = hostText(password);
    mercalis::openModule(call);
  } catch (...) {
    // openModule reports its own failures; what is left has no one to tell.
  }
}

MERCALIS_EXPORT void NewPosition(void) {
  try {
    mercalis::repositionModule();
  } catch (...) {
  }
}

}  // extern "C"
