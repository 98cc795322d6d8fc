#pragma once
// The module's own changes to several databases as history lines: from each record of the
// support database, each field's old and new value in each branch with that branch's outcome.
#include <vector>

#include "data/branchwrite/PendingRecord.h"
#include "screens/history/HistoryEntry.h"

namespace mercalis {

std::vector<HistoryEntry> recordedHistory(const std::vector<PendingOperation>& operations);

}  // namespace mercalis
