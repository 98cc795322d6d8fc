#pragma once
// A change to several databases as a screen runs it: the values checked before anything is
// written, the busy cursor and the line naming the database being written, the pending record
// in the support database, and one summary at the end. Saving the same change again finishes
// it: the databases written are left alone unless the values changed since.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "data/branchwrite/PendingWrites.h"
#include "data/branchwrite/WritePlan.h"

class QWidget;

namespace mercalis {

class BranchChange {
 public:
  // The line naming the database being written: the screen's own, or one over the screen.
  using Progress = std::function<void(const QString& target)>;
  // The login is that of the user making the change.
  BranchChange(QWidget& screen, QStringList loginParams, Progress progress = {});

  // Runs the plan: the same change (same operation and codes) as the last unfinished run is
  // taken up where it stopped. Shows the one summary (on a complete success successMessage,
  // when there is one) and returns true when every database holds the change. A value that
  // does not fit stops it before the first database, with its message.
  bool run(const WritePlan& plan, const QString& successMessage);
  // Takes up a recorded operation ("Completar"), without a box of its own; its summary is
  // returned.
  QString complete(const PendingOperation& operation);

  bool unfinished() const;
  const std::vector<DatabaseOutcome>& outcomes() const { return operation_.outcomes; }

 private:
  QString runOperation(bool rewriteWritten, const QString& successMessage);
  void forget();  // the next run is a change of its own
  QWidget& screen_;
  QStringList login_;
  Progress progress_;
  PendingOperation operation_;
  bool recorded_ = false;  // the support database holds a record of it
};

}  // namespace mercalis
