#pragma once
// Text BLOBs read by id in blocks, one statement per block: over a network link each BLOB
// read on its own costs round trips to open, read and close it, where one statement brings a
// block of texts inline as VARCHAR with its full length alongside. The few texts longer than
// the inline width are read as BLOBs. The ids must come from a fetch in the same transaction.
#include <cstdint>
#include <string>
#include <vector>

#include "data/firebird/FbApi.h"

namespace Firebird {
class IStatement;
}

namespace mercalis::fb {

class InlineBlobTexts {
 public:
  // Ids per statement and the longest text (in bytes) that comes inline.
  static constexpr size_t kBlockSize = 1000;
  static constexpr unsigned kInlineBytes = 1024;

  explicit InlineBlobTexts(TransactionHandle& transaction) : transaction_(transaction) {}
  ~InlineBlobTexts();  // frees the statement; the transaction must still be there
  InlineBlobTexts(const InlineBlobTexts&) = delete;
  InlineBlobTexts& operator=(const InlineBlobTexts&) = delete;

  // The bytes of each BLOB, out[i] for ids[i] (at most kBlockSize of them, none 0).
  void read(const std::vector<uint64_t>& ids, std::vector<std::string>& out);

 private:
  TransactionHandle& transaction_;
  Firebird::IStatement* statement_ = nullptr;  // prepared by the first read
  std::vector<unsigned char> input_, output_;
};

}  // namespace mercalis::fb
