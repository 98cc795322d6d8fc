/*
 * Replaces every occurrence of one text in a settings file and writes the result to a temporary
 * ZEL.ini, switching ZEL_INI last so that a failure leaves the variable untouched.
 */
#include "screens/EditedSettings.h"

#include <QFile>
#include <stdexcept>

namespace mercalis::test {

EditedSettings::EditedSettings(const QString& iniPath, const QString& from, const QString& to) : original_(iniPath) {
  QFile source(iniPath);
  if (!source.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + iniPath.toStdString());
  QString text = QString::fromUtf8(source.readAll());
  // A text that is not found is an error, since the tests would otherwise run on unedited settings
  // unnoticed.
  if (!text.contains(from)) throw std::runtime_error("no " + from.toStdString() + " in " + iniPath.toStdString());
  text.replace(from, to);
  const QString edited = folder_.filePath(QStringLiteral("ZEL.ini"));
  QFile copy(edited);
  if (!copy.open(QIODevice::WriteOnly) || copy.write(text.toUtf8()) < 0)
    throw std::runtime_error("cannot write " + edited.toStdString());
  // Closing flushes the copy before anyone is pointed to it.
  copy.close();
  qputenv("ZEL_INI", QFile::encodeName(edited));
}

EditedSettings::~EditedSettings() { qputenv("ZEL_INI", QFile::encodeName(original_)); }

}  // namespace mercalis::test
