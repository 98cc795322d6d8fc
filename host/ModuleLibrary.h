#pragma once
#include <QString>
#include <memory>

#include "mercalis/plugin.h"

// One module library of the host: its entry points, looked up once when loaded.
class ModuleLibrary {
 public:
  // nullptr (with the reason in *error) when the file is no module.
  static std::unique_ptr<ModuleLibrary> load(const QString& path, QString* error);
  ~ModuleLibrary();  // the library stays loaded: its windows may outlive this object

  const QString& path() const { return path_; }
  QString description() const;
  QString category() const;
  int selectIcon() const { return selectIcon_(); }
  int categoryIcon() const { return categoryIcon_(); }
  // Raises mercalis::Error when a text has a character that Windows-1252 cannot hold.
  void callProc(const QString& caption, void* parentWindow, int index, const QString& databaseName,
                const QString& userName, const QString& password) const;
  void newPosition() const { newPosition_(); }

 private:
  using TextFn = void (*)(char16_t**);
  using IntFn = int32_t (*)();
  using CallProcFn = void (*)(const char*, void*, int32_t, int32_t, const char*, const char*, const char*,
                              const char*);
  using VoidFn = void (*)();

  static QString takeText(TextFn fn);

  QString path_;
  void* handle_ = nullptr;
  TextFn description_ = nullptr;
  TextFn category_ = nullptr;
  IntFn selectIcon_ = nullptr;
  IntFn categoryIcon_ = nullptr;
  CallProcFn callProc_ = nullptr;
  VoidFn newPosition_ = nullptr;
};
