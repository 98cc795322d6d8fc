#pragma once
// The rows of a load that come after the dataset has opened on its first ones: the data layer
// hands its open cursor over as a feed, and the dataset takes the rest in slices while the
// program is idle, or at once when something needs every row (RowFeeding.h).
#include <chrono>

namespace mercalis {

class RowFeed {
 public:
  virtual ~RowFeed() = default;  // ends the source (the cursor closed), whatever it still holds
  // Appends the next rows to the dataset's fields, one Field::append... per value in row order
  // as a load does, for about `budget`; false once the source has no row left. Raises with the
  // reason when the source fails; the whole rows appended before stay.
  virtual bool appendRows(std::chrono::milliseconds budget) = 0;
};

}  // namespace mercalis
