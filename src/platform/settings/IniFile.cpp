#include "platform/settings/IniFile.h"

#include <QFile>
#include <QStringDecoder>

#include "platform/text/Win1252.h"

namespace mercalis {
namespace {

QString keyOf(const QString& section, const QString& key) {
  return section.trimmed().toLower() + QLatin1Char('\n') + key.trimmed().toLower();
}

// Files written on Windows are Windows-1252; files written here are UTF-8.
QString decodeFile(const QByteArray& content) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(content);
  if (!utf8.hasError()) return text;
  return win1252::toQString(content.constData(), size_t(content.size()));
}

}  // namespace

IniFile IniFile::load(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return parse(file.readAll());
}

IniFile IniFile::parse(const QByteArray& content) {
  IniFile ini;
  QString section;
  const QString text = decodeFile(content);
  for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
    line = line.trimmed();
    if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#')) continue;
    if (line.startsWith(u'[')) {
      if (line.endsWith(u']')) section = line.mid(1, line.size() - 2).toString();
      continue;
    }
    qsizetype eq = line.indexOf(u'=');
    if (eq <= 0) continue;
    QString key = keyOf(section, line.left(eq).toString());
    // The first occurrence wins, as with the platform's profile functions.
    if (!ini.values_.contains(key)) ini.values_.insert(key, line.mid(eq + 1).trimmed().toString());
  }
  return ini;
}

bool IniFile::contains(const QString& section, const QString& key) const {
  return values_.contains(keyOf(section, key));
}

QString IniFile::text(const QString& section, const QString& key, const QString& fallback) const {
  auto it = values_.constFind(keyOf(section, key));
  return it == values_.constEnd() ? fallback : *it;
}

int IniFile::integer(const QString& section, const QString& key, int fallback) const {
  auto it = values_.constFind(keyOf(section, key));
  if (it == values_.constEnd()) return fallback;
  bool ok = false;
  int value = it->toInt(&ok);
  if (!ok && it->startsWith(QLatin1Char('$'))) value = it->mid(1).toInt(&ok, 16);
  return ok ? value : fallback;
}

}  // namespace mercalis
