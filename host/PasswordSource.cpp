/*
 * Takes a password from a file or from standard input and cuts it to its first line. Both ways end
 * in firstLine, so they treat line breaks and the local 8-bit encoding alike.
 */
#include "PasswordSource.h"

#include <termios.h>
#include <unistd.h>

#include <QFile>
#include <cstdio>

namespace {

// One line, without its line break.
QString firstLine(QByteArray bytes) {
  // "abc\r\nxyz" is cut to "abc\r" and then to "abc"; other blanks stay part of the password.
  const qsizetype end = bytes.indexOf('\n');
  if (end >= 0) bytes.truncate(end);
  if (bytes.endsWith('\r')) bytes.chop(1);
  return QString::fromLocal8Bit(bytes);
}

QByteArray typedLine() {
  termios saved{};
  // With piped input there is no echo to turn off, so prompt and terminal settings are skipped.
  const bool terminal = ::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &saved) == 0;
  if (terminal) {
    std::fputs("Senha: ", stderr);
    termios quiet = saved;
    quiet.c_lflag &= ~tcflag_t(ECHO);
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
  }
  QByteArray line;
  // c is an int so that EOF stays distinct from every byte value.
  for (int c; (c = std::getchar()) != EOF && c != '\n';) line += char(c);
  if (terminal) {
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    std::fputs("\n", stderr);
  }
  return line;
}

}  // namespace

std::optional<QString> readPasswordFrom(const QString& file, QString* error) {
  // Input that ends at once gives an empty password, not nullopt.
  if (file == QLatin1String("-")) return firstLine(typedLine());
  QFile source(file);
  if (!source.open(QIODevice::ReadOnly)) {
    if (error) *error = QStringLiteral("cannot read the password file %1: %2").arg(file, source.errorString());
    return std::nullopt;
  }
  return firstLine(source.read(4096));
}
