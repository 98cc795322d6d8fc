#pragma once
#include <QHash>
#include <QString>

namespace mercalis {

// A sectioned key=value settings file. Sections and keys are found case-insensitively;
// a missing file is an empty one and lines that are neither a section nor key=value are skipped.
class IniFile {
 public:
  static IniFile load(const QString& path);
  static IniFile parse(const QByteArray& content);

  bool contains(const QString& section, const QString& key) const;
  QString text(const QString& section, const QString& key, const QString& fallback = {}) const;
  // An integer as the platform's profile functions read it: a malformed number gives the fallback.
  int integer(const QString& section, const QString& key, int fallback = 0) const;
  bool flag(const QString& section, const QString& key) const { return integer(section, key, 0) != 0; }

 private:
  QHash<QString, QString> values_;  // "section\nkey", both lower-cased
};

}  // namespace mercalis
