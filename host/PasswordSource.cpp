#include "PasswordSource.h"

#include <signal.h>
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

termios echoing{};  // the terminal as it was before the prompt

// SIGTERM or SIGINT at the prompt: the terminal echoes again, and the host ends as asked; it has
// no window nor connection yet.
void endAtPrompt(int) {
  ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &echoing);
  ::_exit(0);
}

QByteArray typedLine() {
  const bool terminal = ::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &echoing) == 0;
  struct sigaction ending {}, previousTerm{}, previousInt{};
  if (terminal) {
    ending.sa_handler = endAtPrompt;
    sigemptyset(&ending.sa_mask);
    ::sigaction(SIGTERM, &ending, &previousTerm);
    ::sigaction(SIGINT, &ending, &previousInt);
    std::fputs("Senha: ", stderr);
    termios quiet = echoing;
    quiet.c_lflag &= ~tcflag_t(ECHO);
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
  }
  QByteArray line;
  for (int c; (c = std::getchar()) != EOF && c != '\n';) line += char(c);
  if (terminal) {
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &echoing);
    ::sigaction(SIGTERM, &previousTerm, nullptr);
    ::sigaction(SIGINT, &previousInt, nullptr);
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
