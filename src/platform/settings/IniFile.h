#pragma once
#include <QHash>
#include <QString>

namespace mercalis {

// A sectioned key=value settings file. Sections and keys are found case-insensitively;
// a missing file is an empty one and lines that are neither a section nor key=value are skipped.
class IniFile {
 public:
  // A file that is missing or cannot serve as a settings file (not a regular file, unreadable,
  // larger than kMaxFileBytes, not text) reads as an empty one. problem, when given, then says
  // in the user's words what is wrong with it; also when it holds no key at all.
  static IniFile load(const QString& path, QString* problem = nullptr);
  static IniFile parse(const QByteArray& content);

  static constexpr qint64 kMaxFileBytes = 1024 * 1024;

  bool isEmpty() const { return values_.isEmpty(); }
  bool contains(const QString& section, const QString& key) const;
  QString text(const QString& section, const QString& key, const QString& fallback = {}) const;
  // An integer as the platform's profile functions read it: a malformed number gives the fallback.
  int integer(const QString& section, const QString& key, int fallback = 0) const;
  bool flag(const QString& section, const QString& key) const { return integer(section, key, 0) != 0; }

 private:
  QHash<QString, QString> values_;  // "section\nkey", both lower-cased
};

}  // namespace mercalis
