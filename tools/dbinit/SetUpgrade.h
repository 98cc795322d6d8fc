#pragma once
// Brings an existing database set up to what zel-dbinit creates today: a list of upgrade steps,
// run in order, each idempotent (on a set that has it already it changes nothing), so the
// command may be run again at any time.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "dbinit/SetLayout.h"

namespace mercalis::dbinit {

struct UpgradeOptions {
  QString folder;                           // the set's folder (standing for d:\zel)
  QString server;                           // empty: DatabaseServer of the set's ZEL.ini
  QString user = QStringLiteral("SYSDBA");  // SYSDBA or the databases' owner
  QString password;
};

// What a step works on: the set's folder and its databases.
struct UpgradeTarget {
  const UpgradeOptions& options;
  QString root;                     // absolute
  std::vector<DatabaseFile> layout;
  const DatabaseFile& database(DatabaseKind kind) const;  // the first of the kind
};

struct UpgradeStep {
  QString name;
  // Brings the set to the step; returns what it changed (empty: the set had it already).
  std::function<QStringList(const UpgradeTarget&)> apply;
};

// The set in the options' folder: raises when the folder holds none. The server is DatabaseServer
// of the set's ZEL.ini unless the options name one.
UpgradeTarget upgradeTarget(const UpgradeOptions& options);

// Every step, in the order they run.
const std::vector<UpgradeStep>& upgradeSteps();

// Runs every step on the set; one line per step ("name: what changed" or "name: em dia").
// Raises mercalis::Error naming the step that failed; the steps before it stay done.
QStringList upgradeDatabaseSet(const UpgradeOptions& options);

}  // namespace mercalis::dbinit
