#pragma once
// The record of the changes to several databases in the support database (PENDENCIAS_FILIAIS and
// its branch rows), written through its procedures alone: opened before the first branch is
// written, each branch's state after it was tried, claimed by one Completar at a time. The
// connection is the clerk's own, so the database stamps who did it.
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

#include "data/branchwrite/ChangeIntent.h"
#include "data/branchwrite/WriteOutcome.h"

namespace mercalis {

class TKestIBDatabase;
class TKestIBTransaction;

struct PendingOperation {
  ChangeIntent intent;
  QString unreadable;  // why the record's values cannot be used; empty when they can
  QString kindCode;    // as stored, for a record whose operation this module does not know
  QString situation;  // ABERTA, FECHADA (every branch settled, or closed by hand), SUPERADA
  QString completingBy;
  QDateTime completingSince;
  std::vector<DatabaseOutcome> outcomes;  // one per target, in order
};

class PendingRecord {
 public:
  explicit PendingRecord(TKestIBDatabase& support);  // connected; not owned
  // The intent with every target "a gravar", committed; supersedes the older open records of
  // the same key. begun: a transaction of the support database started ahead for it, so the
  // record pays no start of its own (null: one is started here).
  void open(const ChangeIntent& intent, TKestIBTransaction* begun = nullptr);
  // A change already made in one database, recorded with its outcome in one transaction: it
  // closes at once, as history.
  void recordMade(const ChangeIntent& intent, const DatabaseOutcome& outcome);
  // The states of the databases given (index, outcome), in one committed transaction; the
  // open records after it (openCount), counted by the same statement directly on the engine
  // (through the web server, which runs no selectable block: none).
  std::optional<int> update(const QString& id, const std::vector<std::pair<size_t, DatabaseOutcome>>& outcomes,
             TKestIBTransaction* begun = nullptr);
  // One Completar at a time: raises with who is completing it.
  void claim(const QString& id);
  void release(const QString& id);
  void close(const QString& id);  // "Encerrar": the branches left stay as they are
  std::vector<PendingOperation> openOperations();  // oldest first; unreadable ones too
  // Every record naming the code among its codes, whatever its situation: the history.
  std::vector<PendingOperation> operationsOf(qint64 code);
  int openCount();

 private:
  TKestIBDatabase& support_;
};

// Connects the database to the support database with the clerk's own login lines.
void connectSupportAs(TKestIBDatabase& database, const QStringList& loginParams);

}  // namespace mercalis
