#pragma once
// How one database takes its part of a change: the operation's id and the statements in one
// transaction. Two ways, directly on the engine and through the web server; what is written and
// how an outcome is classed is decided once, above them (BranchWriter).
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "data/branchwrite/WritePlan.h"
#include "data/firebird/FbApi.h"
#include "platform/Error.h"

namespace mercalis {

// A statement that must change rows found none: the database does not hold the product, or
// (changedSince) someone changed its value since the clerk started the change, or the
// statement's own noRowsMessage says why the database refuses it.
struct RowsMissing : Error {
  enum class Why { NoProduct, ChangedSince, Refused };
  RowsMissing(const QString& message, Why reason) : Error(message), why(reason) {}
  Why why;
};

// The commit (or the one request) was sent and its answer never came: the change may be there.
struct CommitLost : Error {
  using Error::Error;
};

// The connect failed: nothing was sent.
struct NotConnected : Error {
  using Error::Error;
};

class BranchExecutor {
 public:
  virtual ~BranchExecutor() = default;
  // The first value of the plan's statements that its parameter cannot take, as this database
  // describes them; empty when all fit.
  virtual QString check(const WritePlan& plan, bool replaying) = 0;
  // Writes the operation's id, then the statements, and commits. False: the database holds the
  // operation already (nothing was written now). Raises RowsMissing, CommitLost, or the engine's
  // refusal as Error; nothing of the change stays then, but perhaps after CommitLost.
  virtual bool apply(const QString& operationId, const std::vector<PlannedStatement>& statements) = 0;
  // Gets ready, while earlier steps run, to apply the same id and statements (the same vector)
  // later; nothing is written. Failures here show again in apply.
  virtual void prepareFor(const QString& operationId, const std::vector<PlannedStatement>& statements) {
    (void)operationId, (void)statements;
  }
};

class FirstConnects;
class KeptAttachments;

// Connects to the database, directly on the engine or through the web server as the settings
// say; NotConnected when it cannot be reached. Directly, the transaction is started, on an
// attachment of kept when it holds one for the database and login, and one through a server
// goes back there after the change. Databases connected at once connect through first. Either
// may be null.
std::unique_ptr<BranchExecutor> openBranch(const QString& connection, const QStringList& login, int lockTimeoutSeconds,
                                           KeptAttachments* kept = nullptr, FirstConnects* first = nullptr);

// The statement that marks a database as holding an operation; its trigger also tells the
// database's own triggers which operation the transaction writes. One parameter: the id.
QString operationMarkSql();
bool heldAlready(const QString& engineMessage);  // the operation's id was there already
QString noProductMessage();
QString changedSinceMessage();

// The first value of the plan that its parameter cannot take, "BRANCH: problem"; shapeOf gives
// what the engine described for a text's parameters, in their order (nullptr: nothing known).
using ShapesOf = std::function<const std::vector<fb::ParameterShape>*(const QString& sql)>;
QString firstValueProblem(const WritePlan& plan, bool replaying, const ShapesOf& shapeOf);

}  // namespace mercalis
