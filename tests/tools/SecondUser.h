#pragma once
// Another local account, for tests of what a set keeps from other users: a program run as
// `nobody` (group nogroup, no other groups) with setpriv. Only root can switch accounts;
// tests skip elsewhere.
#include <QProcess>
#include <QString>
#include <QStringList>

namespace mercalis::test {

// Empty when a second user can be played here, else why not.
QString secondUserUnavailable();

class SecondUser {
 public:
  void start(const QStringList& command);  // the program and its arguments
  QString finish();                        // waits for its end; its stdout and stderr
  // A script of sh, $1... being the arguments, run to its end.
  QString runShell(const QString& script, const QStringList& arguments);

 private:
  QProcess process_;
};

}  // namespace mercalis::test

#define MERCALIS_SKIP_WITHOUT_SECOND_USER()                                              \
  do {                                                                                   \
    const QString why = ::mercalis::test::secondUserUnavailable();                       \
    if (!why.isEmpty()) GTEST_SKIP() << "no second local user: " << why.toStdString();   \
  } while (false)
