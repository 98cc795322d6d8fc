#pragma once
// The one path of every change to several databases: each database gets all its statements in
// one transaction, prepared once, with bound parameters, committed once, and ends written,
// rejected, not reached or unconfirmed. Nothing here shows a box; the caller sums up.
#include <QStringList>
#include <functional>
#include <vector>

#include "data/branchwrite/WriteOutcome.h"
#include "data/branchwrite/WritePlan.h"

namespace mercalis {

class BranchWriter {
 public:
  using Progress = std::function<void(const QString& target)>;
  // The login is the connection parameter lines ("user_name=...", "password=...") of the
  // connection whose user makes the change.
  BranchWriter(QStringList loginParams, Progress progress = {});

  // Every value of every database's statements against what the columns take, before anything
  // is written: Windows-1252, lengths, numbers. Empty when all fit; else the first problem,
  // naming the branch. The statements are described by the first database that answers.
  QString check(const WritePlan& plan) const;

  // Writes the databases whose earlier outcome (same position; missing = never tried) is not
  // Written, and those written too when rewriteWritten (the values changed since). An
  // unconfirmed database is read back first: the change found there is written again in its
  // rewrite form, else written anew.
  std::vector<DatabaseOutcome> write(const WritePlan& plan, const std::vector<DatabaseOutcome>& earlier = {},
                                     bool rewriteWritten = false) const;

 private:
  DatabaseOutcome writeOne(const DatabasePlan& plan, WriteState earlier) const;
  QStringList login_;
  Progress progress_;
};

}  // namespace mercalis
