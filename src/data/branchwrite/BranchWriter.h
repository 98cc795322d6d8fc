#pragma once
// The one path of every change to several databases: each database gets all its statements in
// one transaction, prepared once, with bound parameters, committed once, and ends written,
// rejected, not reached or unconfirmed. Nothing here shows a box; the caller sums up.
#include <QStringList>
#include <functional>
#include <vector>

#include "data/branchwrite/WriteOutcome.h"
#include "data/branchwrite/WritePlan.h"
#include "platform/Error.h"

namespace mercalis {

class BranchWriter {
 public:
  using Progress = std::function<void(const QString& target)>;
  // The login is the connection parameter lines ("user_name=...", "password=...") of the
  // connection whose user makes the change.
  BranchWriter(QStringList loginParams, Progress progress = {});

  // A value that no database of the plan can hold: nothing was written.
  struct Refused : Error {
    using Error::Error;
  };

  // Writes the databases whose earlier outcome (same position; missing = never tried) is not
  // Written, and those written too when rewriteWritten (the values changed since). An
  // unconfirmed database is read back first: the change found there is written again in its
  // rewrite form, else written anew. Before the first statement runs, every value of every
  // database's statements is checked against what its column takes (Windows-1252, lengths,
  // numbers), as the first database reached describes the statements: a value that does not
  // fit raises Refused, naming the branch, and nothing is written anywhere.
  std::vector<DatabaseOutcome> write(const WritePlan& plan, const std::vector<DatabaseOutcome>& earlier = {},
                                     bool rewriteWritten = false) const;

 private:
  DatabaseOutcome writeOne(const WritePlan& plan, size_t index, WriteState earlier, bool withRewrites,
                           bool& checked) const;
  QStringList login_;
  Progress progress_;
};

}  // namespace mercalis
