#pragma once
// The zel-dbinit program run as a user runs it, in a UTF-8 locale.
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace mercalis::test {

struct ProgramRun {
  int exitCode;    // -1 when it crashed or did not finish
  QString output;  // stdout and stderr
};

// With the test's own environment plus what `extra` adds or replaces.
ProgramRun runDbInit(const QStringList& arguments, const QProcessEnvironment& extra = {});

}  // namespace mercalis::test
