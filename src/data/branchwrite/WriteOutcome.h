#pragma once
// How each database of a change ended, and the one summary the clerk reads.
#include <QString>
#include <optional>
#include <vector>

namespace mercalis {

enum class WriteState {
  Pending,      // not tried yet
  Written,      // committed
  Rejected,     // the database refused a statement (its message); nothing of the change there
  NotReached,   // the connect failed
  Unconfirmed,  // the link was lost after the commit was sent: it may or may not be there
};

struct DatabaseOutcome {
  QString target;  // the branch name
  WriteState state = WriteState::Pending;
  QString message;  // the engine's or the connection's message
};

bool allWritten(const std::vector<DatabaseOutcome>& outcomes);
// The stored name of a state (the pending table) and back.
QString stateCode(WriteState state);
std::optional<WriteState> stateFromCode(const QString& code);
QString stateText(WriteState state);  // "gravado", "não gravado"...

// "Gravado em: DORVAL, QUIRAMÇA." then the databases not written with their messages and those
// not confirmed; the complete success gives successMessage alone.
QString writeSummary(const std::vector<DatabaseOutcome>& outcomes, const QString& successMessage);

}  // namespace mercalis
