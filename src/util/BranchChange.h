#pragma once
// A change to several databases as a screen runs it: the intent recorded in the support database
// before the first branch is written (with the clerk's own login), the busy cursor and the line
// naming the database being written, each branch's state in the record afterwards, and one
// summary at the end. Saving the same change again finishes it: the branches left are written
// in their guarded form, and a branch that holds the change already is left alone.
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "data/branchwrite/KeptAttachments.h"
#include "data/branchwrite/PendingRecord.h"
#include "data/branchwrite/WritePlan.h"

class QWidget;

namespace mercalis {

class TKestIBDatabase;

class BranchChange {
 public:
  // The line naming the databases being written, the screen's own or one over the screen: it
  // gets "na loja DORVAL" or "nas lojas QUIRAMÇA, TERMIOLA" (those written at once), and an
  // empty text when the change is done.
  using Progress = std::function<void(const QString& where)>;
  // The login is that of the user making the change.
  BranchChange(QWidget& screen, QStringList loginParams, Progress progress = {});
  ~BranchChange();  // closes the kept attachments

  // Runs the plan: the same change (same intent) as the last unfinished run is taken up where it
  // stopped; another is a change of its own. Shows the one summary (on a complete success
  // successMessage, when there is one) and returns true when every database is settled. A
  // value that does not fit, or a record that cannot be written, stops it before the first
  // database, with its message.
  bool run(WritePlan plan, const QString& successMessage);
  // Completar: the recorded operation, claimed by the caller, with the plan built again from its
  // intent; no box of its own: the summary is returned.
  QString complete(const PendingOperation& operation, WritePlan plan);

  bool unfinished() const;
  // The open records of the support database as the last change left them; none when that
  // change did not count them.
  std::optional<int> openRecords() const { return openRecords_; }
  const std::vector<DatabaseOutcome>& outcomes() const { return outcomes_; }
  const ChangeIntent& intent() const { return plan_.intent; }

 private:
  // Writes and records; the summary. replaying: the change was written before.
  QString write(bool replaying, const QString& successMessage);
  QWidget& screen_;
  QStringList login_;
  Progress progress_;
  // The clerk's own connection to the support database, kept from one change to the next.
  std::unique_ptr<TKestIBDatabase> support_;
  // The databases' attachments through a server, kept from one change to the next while the
  // screen is open, and closed once unused for their idle life. The screen's own, not the
  // process's: they end with the screen that made them (and so with the module), and no other
  // screen or login ever takes one.
  KeptAttachments kept_;
  QTimer idle_;
  TKestIBDatabase& support();  // connected
  WritePlan plan_;
  std::vector<DatabaseOutcome> outcomes_;
  bool recorded_ = false;  // the support database holds the intent
  std::optional<int> openRecords_;
};

}  // namespace mercalis
