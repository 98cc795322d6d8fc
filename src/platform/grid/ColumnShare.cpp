#include "platform/grid/ColumnShare.h"

#include <algorithm>
#include <numeric>

namespace mercalis {

std::vector<int> shareWidths(const std::vector<int>& wanted, int room, int least) {
  if (std::accumulate(wanted.begin(), wanted.end(), 0) <= room) return wanted;
  std::vector<int> ascending = wanted;
  std::sort(ascending.begin(), ascending.end());
  // The level: the columns narrower than it keep their width, the others share what is left.
  int left = room, level = 0;
  for (size_t k = 0; k < ascending.size(); ++k) {
    const int share = left / int(ascending.size() - k);
    if (ascending[k] > share) {
      level = share;
      break;
    }
    left -= ascending[k];
  }
  std::vector<int> widths;
  for (int w : wanted) widths.push_back(std::max(std::min(w, level), std::min(w, least)));
  return widths;
}

}  // namespace mercalis
