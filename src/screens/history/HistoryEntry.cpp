#include "screens/history/HistoryEntry.h"

#include <QSet>
#include <algorithm>

namespace mercalis {

void sortNewestFirst(std::vector<HistoryEntry>& entries) {
  std::stable_sort(entries.begin(), entries.end(), [](const HistoryEntry& a, const HistoryEntry& b) { return a.at > b.at; });
}

std::vector<HistoryEntry> mergeHistory(std::vector<HistoryEntry> recorded, const std::vector<HistoryEntry>& logged) {
  QSet<QString> operations;
  for (const HistoryEntry& e : recorded)
    if (!e.operationId.isEmpty()) operations << e.operationId;
  for (HistoryEntry e : logged) {
    if (operations.contains(e.operationId)) continue;
    // Any account may name an operation in its own transaction: one the record does not hold is
    // no change of the module's.
    if (!e.outside) {
      e.outside = true;
      e.outcome = QStringLiteral("feita fora do módulo (operação desconhecida)");
    }
    recorded.push_back(e);
  }
  sortNewestFirst(recorded);
  return recorded;
}

}  // namespace mercalis
