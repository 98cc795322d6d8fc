#pragma once
// zel-dbinit DIR --purge-history: the histories this module keeps, older than a number of days,
// deleted from every database that holds them, with the count of each said.
#include <QStringList>

#include "dbinit/SetUpgrade.h"

namespace mercalis::dbinit {

constexpr int kDefaultHistoryDays = 730;  // two years

// The days that the set's ZEL.ini keeps ([Mercalis] HistoryDays), else two years; raises for a
// setting that is not a positive whole number.
int historyDaysSetting(const UpgradeTarget& target);

struct PurgeReport {
  QStringList lines;
  bool failed = false;  // some database could not be purged (its line says why)
};

// Deletes the product changes logged in every branch database and the rights history of the
// support database older than `days` (0: the set's setting). One line per database, a count of
// 0, a database without the history (an old set: run --upgrade) and one that failed included.
PurgeReport purgeHistory(const UpgradeOptions& options, int days);

}  // namespace mercalis::dbinit
