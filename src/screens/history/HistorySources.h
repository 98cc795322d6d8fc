#pragma once
// Where the histories come from: the log of every branch database for a product family, the
// support database for a user's rights.
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

#include "screens/history/HistoryEntry.h"

namespace mercalis {

// A branch database: its name and connection string.
using HistoryBranch = std::pair<QString, QString>;

struct HistoryRead {
  std::vector<HistoryEntry> entries;  // newest first
  QStringList unread;                 // "FUNTÁ: <why>" for each database that could not be read
};

// The changes logged for the family in each branch database (those of the module's operations
// with their operation, the others marked as made outside it), with the user's login. Each
// database read is told to `progress` first.
HistoryRead loggedProductChanges(qint64 reference, const std::vector<HistoryBranch>& branches, const QStringList& loginParams,
                                 const std::function<void(const QString& branch)>& progress = {});

// Every change to the user's rights, from the support database (raises when it cannot be read).
std::vector<HistoryEntry> rightsHistory(const QString& user, const QString& supportConnection, const QStringList& loginParams);

}  // namespace mercalis
