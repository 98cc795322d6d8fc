#pragma once
// The demo's users: their accounts where the demo's privilege editor looks for them.
#include <QString>

namespace mercalis::dbinit {

struct Options;
struct Result;

// For a demo set, after its databases are written (its rights rows say who may use the editor):
// on the embedded engine the support database serves as the set's security database, and every user
// of the demo rights becomes an account there (with a random password, which the embedded
// engine never asks for); a server's accounts are its administrator's business.
void setUpDemoUsers(const Options& options, const Result& result);
// What setUpDemoUsers did, for the report of zel-dbinit.
QString demoUsersReport(const Options& options, const Result& result);

}  // namespace mercalis::dbinit
