#pragma once
// Values a dataset holds as ids until they are needed: the data layer loads a text BLOB column
// as ids and a source that reads a value by its id. The dataset reads a value the first time
// anything needs it (a field, the grid, a locate, a sort, a packet, an edit) and reads the rest
// in small slices while the program is idle.
#include <cstdint>
#include <string>
#include <vector>

namespace mercalis {

class DeferredTextSource {
 public:
  virtual ~DeferredTextSource() = default;
  // Told before the rows come: the result has columnCount columns, and the values of those at
  // these places (from 0) are the deferred ones.
  virtual void deferring(int /*columnCount*/, const std::vector<int>& /*places*/) {}
  // The bytes of the value with this id (never 0), replacing out's content; raises with the
  // reason when the value cannot be read.
  virtual void read(uint64_t id, std::string& out) = 0;
  // A source that can bring every value in its own order, many per round trip, gives the next
  // one and its id; false when it cannot or has no more: the values left are then read by id.
  virtual bool readNext(uint64_t& /*id*/, std::string& /*out*/) { return false; }
  // Every value has been read: whatever kept them readable may end now.
  virtual void finished() = 0;
};

}  // namespace mercalis
