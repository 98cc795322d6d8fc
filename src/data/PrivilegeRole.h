#pragma once
// The role of the support database that alone writes AUTORIZA_PRODUTOS. A user holds it, with
// the power to pass it on, while his Tela_Privilegios is "SIM" at some branch.
#include <QString>
#include <QStringList>
#include <vector>

namespace mercalis {

class TKestIBQuery;

QString privilegeRole();                        // ZEL_PRIVILEGIOS
QString quotedIdentifier(const QString& name);  // "O""BRIEN": a user name as DDL takes it
QString grantPrivilegeRoleSql(const QString& user);
// Without a grantor: the grant made by the current user; with one: that user's grant (which
// the engine allows SYSDBA and the database owner only).
QString revokePrivilegeRoleSql(const QString& user, const QString& grantor = {});

// What the role of a user hangs on, read before his rights at one branch are replaced.
struct PrivilegeRoleState {
  bool privilegedElsewhere = false;  // Tela_Privilegios "SIM" at another branch code
  struct Grant {
    QString grantor;
    bool byCurrentUser;
  };
  std::vector<Grant> grants;  // of the role to him
};
// Reads through the query (whose transaction a read ends).
PrivilegeRoleState readPrivilegeRoleState(TKestIBQuery& query, const QString& user, const QString& branchCode);

// Runs in the query's open transaction, with the user's new rights at the branch: gives him the
// role when Tela_Privilegios is "SIM" for him at some branch, else takes every grant of it away
// that the current user may take. Returns the grantors whose grant stays (only they or SYSDBA
// may withdraw it).
QStringList keepPrivilegeRoleInStep(TKestIBQuery& query, const QString& user, const PrivilegeRoleState& state,
                                    bool privilegedHere);

}  // namespace mercalis
