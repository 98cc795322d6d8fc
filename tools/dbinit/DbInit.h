#pragma once
// Creates a complete database set under one folder: the head office and six branches at their
// catalogue paths (the folder standing for d:\zel), the support database, the distribution-centre
// databases, the rows that point at them, and a ZEL.ini for the folder.
#include <QString>
#include <QStringList>
#include <array>

#include "plugin/Branch.h"

namespace mercalis::dbinit {

struct Options {
  QString folder;                       // created when missing; refused when it already holds databases
  bool demo = false;                    // a realistic catalogue, stock, orders and users
  int products = 0;                     // demo PRODUTOS rows of the head office (the branches hold all
                                        // but its four border codes); 0: the default demo size
  QString server;                       // empty: the embedded engine; else the server's host name
  QString user = QStringLiteral("SYSDBA");
  QString password;                     // for the server; the embedded engine checks none
  bool branchesOnly = false;            // benchmarks: only the head office (with demo data) is filled
};

struct Result {
  QString iniPath;        // ZEL.ini written for the set (DatabaseServer, DatabaseRoot, support login, [Host])
  QStringList databases;  // connection strings of every database created
  QString root;                            // the folder, absolute
  std::array<QString, 7> branchDatabases;  // connection strings, indexed by BranchId
  QString supportDatabase;
  QStringList centreDatabases;             // in the order of the CDS rows
};

// Throws mercalis::Error with a clear message; on refusal nothing is written.
Result createDatabaseSet(const Options& options);

}  // namespace mercalis::dbinit
