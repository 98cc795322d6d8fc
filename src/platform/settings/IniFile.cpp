/*
 * Turns a settings file into a flat table of values looked up by section and key. load() reads a
 * bounded file, refuses binary content and hands the bytes to parse(), which decodes them and
 * fills the table. A failure travels as a text beside an empty result, so callers can go on with
 * their fallbacks. Storing and looking up both go through keyOf(), which makes them agree on case
 * and outer spaces.
 */
#include "platform/settings/IniFile.h"

#include <QFile>
#include <QStringDecoder>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/text/Win1252.h"

namespace mercalis {
namespace {

QString keyOf(const QString& section, const QString& key) {
  // parse() splits on the line feed, so no parsed name contains one and two different pairs never
  // share a table key.
  return section.trimmed().toLower() + QLatin1Char('\n') + key.trimmed().toLower();
}

// Files written on Windows are Windows-1252; files written here are UTF-8.
QString decodeFile(const QByteArray& content) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(content);
  // An accented letter stored as one Windows-1252 byte, such as 0xE7 before an ASCII letter, is
  // malformed UTF-8 and leads to the fallback.
  if (!utf8.hasError()) return text;
  return win1252::toQString(content.constData(), size_t(content.size()));
}

QString unreadable(int error) {
  return QStringLiteral("o arquivo não pode ser lido (%1)").arg(QString::fromLocal8Bit(std::strerror(error)));
}

// At most maxBytes + 1 bytes of the open file, or why they cannot be read.
std::optional<QByteArray> readUpTo(int fd, qint64 maxBytes, QString& problem) {
  QByteArray content;
  char chunk[16384];
  // A file of exactly maxBytes needs one more read to show that it ends there, hence <= and not <.
  while (content.size() <= maxBytes) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      problem = unreadable(errno);
      return std::nullopt;
    }
    if (n == 0) break;
    content.append(chunk, n);
  }
  if (content.size() <= maxBytes) return content;
  problem = QStringLiteral("o arquivo tem mais de %1 bytes").arg(maxBytes);
  return std::nullopt;
}

// The content of a regular file, or why there is none. Opened without blocking, so a FIFO or a
// device never hangs the caller, and checked on the open file itself.
std::optional<QByteArray> readSettingsFile(const QString& path, QString& problem) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    problem = errno == ENOENT ? QStringLiteral("o arquivo não existe") : unreadable(errno);
    return std::nullopt;
  }
  std::optional<QByteArray> content;
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
    problem = QStringLiteral("não é um arquivo comum");
  else
    content = readUpTo(fd, IniFile::kMaxFileBytes, problem);
  ::close(fd);
  return content;
}

}  // namespace

IniFile IniFile::load(const QString& path, QString* problem) {
  QString why;
  const std::optional<QByteArray> content = readSettingsFile(path, why);
  IniFile ini;
  // A NUL byte is valid UTF-8, so decoding alone would let binary data through.
  if (content && content->contains('\0'))
    why = QStringLiteral("não é um arquivo de texto");
  else if (content)
    ini = parse(*content);
  // content has a value whenever why is still empty, because each failed read sets a reason; the
  // dereference below depends on that.
  if (why.isEmpty() && ini.isEmpty())
    why = content->trimmed().isEmpty() ? QStringLiteral("o arquivo está vazio") : QStringLiteral("o arquivo não tem nenhuma chave");
  if (problem) *problem = why;
  return ini;
}

IniFile IniFile::parse(const QByteArray& content) {
  IniFile ini;
  QString section;
  const QString text = decodeFile(content);
  for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
    line = line.trimmed();
    if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#')) continue;
    if (line.startsWith(u'[')) {
      // A header without its closing bracket is skipped, and the keys after it stay in the
      // previous section.
      if (line.endsWith(u']')) section = line.mid(1, line.size() - 2).toString();
      continue;
    }
    qsizetype eq = line.indexOf(u'=');
    // The first equals sign splits the line: "a=b=c" gives key a and value "b=c", while "=x" has
    // no name and is dropped.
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
  // A dollar sign marks hexadecimal: "$1F" fails as decimal and then gives 31.
  if (!ok && it->startsWith(QLatin1Char('$'))) value = it->mid(1).toInt(&ok, 16);
  return ok ? value : fallback;
}

}  // namespace mercalis
