#include "SecondUser.h"

#include <QStandardPaths>
#include <unistd.h>

namespace mercalis::test {

QString secondUserUnavailable() {
  if (::geteuid() != 0) return QStringLiteral("not running as root, which alone can act as nobody");
  if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty()) return QStringLiteral("setpriv is missing");
  return {};
}

void SecondUser::start(const QStringList& command) {
  process_.setProcessChannelMode(QProcess::MergedChannels);
  process_.start(QStringLiteral("setpriv"), QStringList{"--reuid=nobody", "--regid=nogroup", "--clear-groups"} + command);
  process_.waitForStarted();
}

QString SecondUser::finish() {
  process_.closeWriteChannel();
  if (!process_.waitForFinished(60000)) {
    process_.kill();
    process_.waitForFinished();
    return QStringLiteral("<it did not finish> ") + QString::fromLocal8Bit(process_.readAll());
  }
  return QString::fromLocal8Bit(process_.readAll());
}

QString SecondUser::runShell(const QString& script, const QStringList& arguments) {
  start(QStringList{"sh", "-c", script, "sh"} + arguments);
  return finish();
}

}  // namespace mercalis::test
