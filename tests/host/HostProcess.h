#pragma once
// zel-host as the program a user runs: its environment on a set's settings, headless, and the
// password in a file of its own (never on the command line).
#include <QFile>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

namespace mercalis::test {

inline QProcessEnvironment hostEnvironment(const QString& ini) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("ZEL_INI", ini);
  env.insert("QT_QPA_PLATFORM", "offscreen");
  return env;
}

// A file in the folder whose first line is the password.
inline QString passwordFile(const QTemporaryDir& folder, const QString& password) {
  const QString path = folder.filePath("senha");
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(password.toUtf8() + "\n");
  return path;
}

}  // namespace mercalis::test
