#pragma once
// The one path of every change to several databases: each database gets the change's id and its
// statements in one transaction, committed once (the head office first, then the branches at
// once, each connected while the record and the head office are written), and ends written,
// rejected, not reached, unconfirmed, in use, without the product, or changed since by someone
// else. Replaying a change
// a database already holds does nothing there. Nothing here shows a box; the caller sums up.
#include <QStringList>
#include <functional>
#include <vector>

#include "data/branchwrite/WriteOutcome.h"
#include "data/branchwrite/WritePlan.h"
#include "platform/Error.h"

namespace mercalis {

class FirstConnects;
class KeptAttachments;

class BranchWriter {
 public:
  // The databases being written: the one, or those written at once; empty when done.
  using Progress = std::function<void(const QStringList& targets)>;
  using Done = std::function<void(size_t index, const DatabaseOutcome& outcome)>;
  using Ready = std::function<void()>;
  // The login is the connection parameter lines ("user_name=...", "password=...") of the
  // connection whose user makes the change.
  // kept: where attachments through a server are taken from and given back; first: what the
  // databases connected at once connect through, shared with the caller's own connects (either
  // may be null).
  BranchWriter(QStringList loginParams, Progress progress = {}, KeptAttachments* kept = nullptr,
               FirstConnects* first = nullptr);

  // A value that no database of the plan can hold: nothing was written.
  struct Refused : Error {
    using Error::Error;
  };

  // Writes the databases whose earlier outcome (same position; missing = never tried) is not
  // settled. replaying: the change was written before (a retry, Completar): its updates take
  // their guarded form. Before the first statement runs, every value of every database's
  // statements is checked against what its column takes, as the first database reached
  // describes the statements: a value that does not fit raises Refused, naming the branch, and
  // nothing is written anywhere. ready runs once the values passed, before the first database
  // is written (what it raises stops the change there); done hears of each database once it
  // ended, never before ready.
  struct Hooks {
    Ready ready;
    Done done;
  };
  std::vector<DatabaseOutcome> write(const WritePlan& plan, const std::vector<DatabaseOutcome>& earlier, bool replaying,
                                     const Hooks& hooks = {}) const;

 private:
  struct Run;  // one write of a plan
  void writeInTurn(Run& run) const;
  // The first database reached written alone, then the rest at once; all connected from the start.
  void writeAtOnce(Run& run) const;
  QStringList login_;
  Progress progress_;
  KeptAttachments* kept_;
  FirstConnects* first_;
  int lockTimeout_;
};

// A refusal that means a row was held by another transaction past the wait.
bool rowInUse(const QString& engineMessage);

}  // namespace mercalis
