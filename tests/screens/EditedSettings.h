#pragma once
// A copy of a database set's settings file with one text replaced, named by ZEL_INI while the
// object lives; afterwards ZEL_INI names the original again.
#include <QString>
#include <QTemporaryDir>

namespace mercalis::test {

class EditedSettings {
 public:
  EditedSettings(const QString& iniPath, const QString& from, const QString& to);
  ~EditedSettings();
  EditedSettings(const EditedSettings&) = delete;
  EditedSettings& operator=(const EditedSettings&) = delete;

 private:
  QTemporaryDir folder_;
  QString original_;
};

}  // namespace mercalis::test
