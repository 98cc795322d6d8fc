#pragma once
// The ZEL.ini of a database set: no web server, the set's folder as d:\zel, the support
// login, and the [Host] login that the reference host offers.
#include <QString>

namespace mercalis::dbinit {

struct SetIniValues {
  QString databaseServer;   // empty: the embedded engine
  QString databaseRoot;     // absolute folder standing for d:\zel
  QString supportDatabase;  // connection string of the support database
  QString user, password;   // the support and administrator login
  QString hostUser;         // the login the host offers
};

// Writes the file readable by its owner only from its creation on, since it holds passwords;
// an existing file is never replaced.
void writeSetIni(const QString& path, const SetIniValues& values);

}  // namespace mercalis::dbinit
