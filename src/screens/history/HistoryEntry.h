#pragma once
// A line of a history: a product's (its changes in the branches) or a user's rights (their
// changes in the support database). The screen lists entries from any source; each source
// turns its rows into entries.
#include <QDateTime>
#include <QString>
#include <vector>

namespace mercalis {

struct HistoryEntry {
  QDateTime at;
  QString user;              // who made the change
  QString branch;            // where: the branch name (a product) or the branch code (rights)
  QString field;             // as the clerk reads it
  QString oldValue, newValue;
  QString outcome;           // what came of it: "gravado", the operation, a branch's failure
  bool outside = false;      // made outside the module (by another program, with plain SQL)
  QString operationId;       // the module's operation that made it; empty: none known
};

// Newest first; entries of the same moment keep their order.
void sortNewestFirst(std::vector<HistoryEntry>& entries);

// The module's own record of its changes and the changes logged in the branch databases, as one
// history: a logged change whose operation the record holds is that record's (dropped here), the
// others stay as made outside the module (also those naming an operation the record does not
// hold). Newest first.
std::vector<HistoryEntry> mergeHistory(std::vector<HistoryEntry> recorded, const std::vector<HistoryEntry>& logged);

}  // namespace mercalis
