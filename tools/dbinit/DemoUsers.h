#pragma once
// The demo's users: the privilege editor's role for those who may use the editor, and their
// accounts where the demo's editor looks for them.
#include <QString>

namespace mercalis::dbinit {

struct Options;
struct Result;

// For a demo set, after its databases are written: grants the privilege editor's role (with
// the power to pass it on) to every user whose Tela_Privilegios is "SIM" at some branch. On the
// embedded engine the support database serves as the set's security database, and every user
// of the demo rights becomes an account there (with a random password, which the embedded
// engine never asks for); a server's accounts are its administrator's business.
void setUpDemoUsers(const Options& options, const Result& result);
// What setUpDemoUsers did, for the report of zel-dbinit.
QString demoUsersReport(const Options& options, const Result& result);

}  // namespace mercalis::dbinit
