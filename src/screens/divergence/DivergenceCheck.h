#pragma once
// "Divergências entre Filiais" over the databases: the state the support database keeps, the
// check from the changes logged since the last check, and the full scan of every product.
// Both checks leave their result in the support database (through its procedures, which stamp
// the user), so the next check, and every clerk's count at login, start from there.
#include <QStringList>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "screens/divergence/DivergenceCollector.h"

namespace mercalis {

using DivergenceBranch = std::pair<QString, QString>;  // name as FILIAIS_PF has it, connection string

struct DivergenceRecord {
  std::vector<DivergentFamily> open;      // by reference
  std::map<QString, qint64> marks;        // per branch: the transaction its log was read from
};
// Raises when the support database cannot be read.
DivergenceRecord readDivergenceRecord(const QString& supportConnection, const QStringList& loginParams);

struct CheckOutcome {
  std::vector<DivergentFamily> open;  // every family that differs now, by reference
  int compared = 0;                   // families compared in the branches
  QStringList unread;                 // "FUNTÁ: <why>" per branch database that could not be read
  QString notRecorded;                // why the support database still holds the previous state; empty: recorded
};
using CheckProgress = std::function<void(const QString& text)>;

// The families changed in any branch since the last check, and those found to differ before,
// compared in every branch. A branch that cannot be read keeps its mark, so its changes are
// read by the next check, and no family is taken off the list meanwhile.
CheckOutcome checkLoggedChanges(const std::vector<DivergenceBranch>& branches, const QString& supportConnection,
                                const QStringList& loginParams, const CheckProgress& progress = {});
// Every product of every branch compared; the list becomes what it finds (only added to while a
// branch cannot be read).
CheckOutcome scanEveryProduct(const std::vector<DivergenceBranch>& branches, const QString& supportConnection,
                              const QStringList& loginParams, const CheckProgress& progress = {});

// "Nome, EAN": the fields as the list shows them and the support database keeps them.
QString divergenceFieldsText(const DivergentFamily& family);
QString divergenceBranchesText(const DivergentFamily& family);

}  // namespace mercalis
