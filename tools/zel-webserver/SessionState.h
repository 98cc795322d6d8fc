#pragma once
// What a request may leave in the session of its attachment. Firebird 3 cannot reset a session
// (no ALTER SESSION RESET), and looking at one through the monitoring tables stops every busy
// attachment of the user to answer, so an attachment serves another request only when neither
// the statement it ran nor the database's own routines and triggers can have left anything in it:
// a session variable (RDB$SET_CONTEXT), a transaction of the statement's own, a role, a row of a
// temporary table that keeps its rows past a commit.
#include <QString>

namespace mercalis::fb {
class AttachmentHandle;
class TransactionHandle;
}  // namespace mercalis::fb

namespace mercalis::gateway {

// True when the statement's text names what can leave state in the session: RDB$SET_CONTEXT,
// EXECUTE STATEMENT, SET TRANSACTION, a role. The words count anywhere, in comments and texts
// too: a statement taken for one that does costs a new attachment, nothing more.
bool statementMayLeaveState(const QString& sql);

// A mark of the database's routines, triggers, packages and tables that changes with any
// change of them: the number of each and the newest transaction that wrote one.
QString definitionsMark(fb::AttachmentHandle& attachment, fb::TransactionHandle& transaction);

// True when no routine, trigger or table of the database can leave state in a session: no
// temporary table keeps its rows past a commit, no trigger runs on connect or disconnect (in a
// kept attachment they would run once, not per request), and no routine or trigger is external
// or names RDB$SET_CONTEXT or EXECUTE STATEMENT.
bool definitionsKeepNoState(fb::AttachmentHandle& attachment, fb::TransactionHandle& transaction);

}  // namespace mercalis::gateway
