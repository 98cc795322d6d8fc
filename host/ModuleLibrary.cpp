/*
 * Opens a shared library, looks up its six entry points and wraps them in calls that take and
 * return QString. load gives out an object only when all six were found, so the other methods call
 * the pointers without checking them. Texts come from the module as UTF-16 buffers and go to it as
 * Windows-1252 bytes.
 */
#include "ModuleLibrary.h"

#include <dlfcn.h>

#include <cstdlib>

#include "platform/text/Win1252.h"

using namespace mercalis;

std::unique_ptr<ModuleLibrary> ModuleLibrary::load(const QString& path, QString* error) {
  // RTLD_NOW makes an unresolved symbol fail here instead of at a later call. RTLD_LOCAL keeps the
  // equally named exports of several modules apart.
  void* handle = dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    *error = QString::fromLocal8Bit(dlerror());
    return nullptr;
  }
  auto module = std::unique_ptr<ModuleLibrary>(new ModuleLibrary);
  module->path_ = path;
  module->handle_ = handle;
  auto find = [&](const char* name) { return dlsym(handle, name); };
  // dlsym matches the name alone, so the function types in the header must agree with what the
  // module really exports.
  module->description_ = reinterpret_cast<TextFn>(find("Description"));
  module->category_ = reinterpret_cast<TextFn>(find("Category"));
  module->selectIcon_ = reinterpret_cast<IntFn>(find("SelectIcon"));
  module->categoryIcon_ = reinterpret_cast<IntFn>(find("CategoryIcon"));
  module->callProc_ = reinterpret_cast<CallProcFn>(find("CallProc"));
  module->newPosition_ = reinterpret_cast<VoidFn>(find("NewPosition"));
  if (!module->description_ || !module->category_ || !module->selectIcon_ || !module->categoryIcon_ ||
      !module->callProc_ || !module->newPosition_) {
    *error = QStringLiteral("%1 não exporta as funções de um módulo do ZEL").arg(path);
    // The half-filled object is destroyed here, but the library stays in the process because the
    // destructor does not call dlclose.
    return nullptr;
  }
  return module;
}

ModuleLibrary::~ModuleLibrary() = default;

QString ModuleLibrary::takeText(TextFn fn) {
  char16_t* text = nullptr;
  // The buffer passes to the host, which must release it with free after copying it.
  fn(&text);
  if (!text) return {};
  QString result = QString::fromUtf16(text);
  std::free(text);
  return result;
}

QString ModuleLibrary::description() const { return takeText(description_); }
QString ModuleLibrary::category() const { return takeText(category_); }

void ModuleLibrary::callProc(const QString& caption, void* parentWindow, int index, const QString& databaseName,
                             const QString& userName, const QString& password) const {
  // Modules take Windows-1252 text; a text it cannot hold raises before the module is called.
  const QByteArray c = win1252::fromQString(caption), db = win1252::fromQString(databaseName),
                   u = win1252::fromQString(userName), p = win1252::fromQString(password);
  // The byte arrays are locals of this call, so these pointers are valid only until it returns.
  callProc_(c.constData(), parentWindow, index, 0, db.constData(), u.constData(), p.constData(), nullptr);
}
