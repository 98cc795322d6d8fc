#include "DbInitProgram.h"

#include <QCoreApplication>
#include <QProcess>

namespace mercalis::test {

ProgramRun runDbInit(const QStringList& arguments, const QProcessEnvironment& extra) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  // A UTF-8 locale, as on any current system, whatever the test runner was given.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("LC_ALL", "C.UTF-8");
  environment.insert(extra);
  p.setProcessEnvironment(environment);
  p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/../zel-dbinit"), arguments);
  if (!p.waitForFinished(120000)) return {-1, QStringLiteral("did not finish: ") + p.errorString()};
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAll())};
}

}  // namespace mercalis::test
