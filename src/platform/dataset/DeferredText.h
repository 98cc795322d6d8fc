#pragma once
// Values a dataset holds as ids until they are needed: the data layer loads a text BLOB column
// as ids and a source that reads a value by its id. The dataset reads a value the first time
// anything needs it (a field, the grid, a locate, a sort, a packet, an edit) and reads the rest
// in small slices while the program is idle.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace mercalis {

class DeferredTextSource {
 public:
  virtual ~DeferredTextSource() = default;
  // The bytes of the value with this id (never 0), replacing out's content; raises with the
  // reason when the value cannot be read.
  virtual void read(uint64_t id, std::string& out) = 0;
  // How many values readMany takes at best: more than one where reading several at once costs
  // about what one costs (a network round trip per call).
  virtual size_t blockSize() const { return 1; }
  // The bytes of the value of each id, out[i] for ids[i]; raises like read.
  virtual void readMany(const std::vector<uint64_t>& ids, std::vector<std::string>& out) {
    out.resize(ids.size());
    for (size_t i = 0; i < ids.size(); ++i) read(ids[i], out[i]);
  }
  // Every value has been read: whatever kept them readable may end now.
  virtual void finished() = 0;
};

}  // namespace mercalis
