/*
 * Brings a user's grants of one database role into line with his privilege flag. The caller first
 * reads the state, which covers the other branches and the present grants, then passes it with the
 * new flag of the edited branch to keepPrivilegeRoleInStep, which runs the grant or the revokes.
 * The caller owns the transaction and its commit.
 */
#include "data/PrivilegeRole.h"

#include "data/TKestIBQuery.h"
#include "platform/Error.h"

namespace mercalis {
namespace {

void setSql(TKestIBQuery& query, const QString& sql) {
  query.Close();
  query.SQL().Clear();
  query.SQL().setText(sql);
}

}  // namespace

QString privilegeRole() { return QStringLiteral("ZEL_PRIVILEGIOS"); }

// A quoted identifier is case-sensitive in Firebird, so the name must come in the case the server
// stores.
QString quotedIdentifier(const QString& name) {
  QString quoted = name;
  quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString grantPrivilegeRoleSql(const QString& user) {
  return QStringLiteral("Grant %1 To User %2 With Admin Option").arg(privilegeRole(), quotedIdentifier(user));
}

QString revokePrivilegeRoleSql(const QString& user, const QString& grantor) {
  QString sql = QStringLiteral("Revoke %1 From User %2").arg(privilegeRole(), quotedIdentifier(user));
  if (!grantor.isEmpty()) sql += QStringLiteral(" Granted By ") + quotedIdentifier(grantor);
  return sql;
}

PrivilegeRoleState readPrivilegeRoleState(TKestIBQuery& query, const QString& user, const QString& branchCode) {
  PrivilegeRoleState state;
  // The edited branch is left out because its rights are about to be replaced; its new value
  // arrives later as privilegedHere.
  setSql(query, QStringLiteral("Select Count(*) From Autoriza_Produtos Where Usuario = :xUsuario and "
                               "CD <> :xCD and Tela_Privilegios = 'SIM'"));
  query.ParamByName(QStringLiteral("xUsuario")).setAsString(user);
  query.ParamByName(QStringLiteral("xCD")).setAsString(branchCode);
  query.Open();
  state.privilegedElsewhere = query.fieldAt(0).AsInteger() > 0;

  // Gives one row per grant: 'M' marks role membership and user type 8 a user. Trim removes the
  // blank padding of the system columns.
  setSql(query, QStringLiteral("Select Trim(Rdb$Grantor) as Grantor, "
                               "Iif(Trim(Rdb$Grantor) = Current_User, 1, 0) as Mine From Rdb$User_Privileges "
                               "Where Rdb$Relation_Name = :xRole and Trim(Rdb$User) = :xUsuario and "
                               "Rdb$Privilege = 'M' and Rdb$User_Type = 8"));
  query.ParamByName(QStringLiteral("xRole")).setAsString(privilegeRole());
  query.ParamByName(QStringLiteral("xUsuario")).setAsString(user);
  query.Open();
  for (query.First(); !query.Eof(); query.Next())
    state.grants.push_back({query.FieldByName(QStringLiteral("Grantor")).AsString(),
                            query.FieldByName(QStringLiteral("Mine")).AsInteger() == 1});
  return state;
}

QStringList keepPrivilegeRoleInStep(TKestIBQuery& query, const QString& user, const PrivilegeRoleState& state,
                                    bool privilegedHere) {
  QStringList remaining;
  if (privilegedHere || state.privilegedElsewhere) {
    // One grant from anybody is enough, so a second is not added.
    if (state.grants.empty()) {
      setSql(query, grantPrivilegeRoleSql(user));
      query.ExecSQL();
    }
    return remaining;
  }
  for (const PrivilegeRoleState::Grant& grant : state.grants) {
    setSql(query, revokePrivilegeRoleSql(user, grant.byCurrentUser ? QString() : grant.grantor));
    try {
      query.ExecSQL();
    } catch (const Error&) {
      // Failing to withdraw one's own grant is a real error and ends the loop; a refusal on
      // another's grant is collected and the loop goes on.
      if (grant.byCurrentUser) throw;
      remaining << grant.grantor;  // another's grant, which this user may not take away
    }
  }
  return remaining;
}

}  // namespace mercalis
