#pragma once
// How each database of a change ended, and the one summary the clerk reads.
#include <QString>
#include <optional>
#include <vector>

namespace mercalis {

enum class WriteState {
  Pending,       // recorded, not written yet ("a gravar"); after a crash: not known
  Written,       // committed, with the change's id
  Rejected,      // the database refused a statement (its message); nothing of the change there
  NotReached,    // the connect failed
  Unconfirmed,   // the link was lost after the commit was sent: it may or may not be there
  InUse,         // a row of the change was held by another transaction (a till) past the wait
  NoProduct,     // the database holds no row the change was meant for: nothing to change there
  ChangedSince,  // someone else changed the value since: left as it is, for Comparar Filiais
};

struct DatabaseOutcome {
  QString target;  // the branch name
  WriteState state = WriteState::Pending;
  QString message;  // the engine's or the connection's message
};

// The database needs nothing more of the change: it holds it, or has no row it concerns.
bool settled(WriteState state);
bool allSettled(const std::vector<DatabaseOutcome>& outcomes);
bool anyWritten(const std::vector<DatabaseOutcome>& outcomes);
// The stored name of a state (the pending record) and back.
QString stateCode(WriteState state);
std::optional<WriteState> stateFromCode(const QString& code);
QString stateText(WriteState state);  // "gravado", "não gravado"...

// "Gravado em: DORVAL, QUIRAMÇA." then every database not written with its reason; a complete
// success gives successMessage alone (with the branches that do not hold the product, if any).
QString writeSummary(const std::vector<DatabaseOutcome>& outcomes, const QString& successMessage);

}  // namespace mercalis
