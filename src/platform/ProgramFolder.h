#pragma once
#include <QFileInfo>
#include <QString>

namespace mercalis {

// The folder of the running program, also before a Qt application object exists: the installed
// and the build layouts are both found from it, with no path of the build machine built in.
inline QString programFolder() { return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath(); }

}  // namespace mercalis
