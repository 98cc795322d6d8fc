#pragma once
// The source of a query's deferred text BLOBs: the transaction that fetched the rows, kept
// open (its work committed, its snapshot retained) until every value is read or the rows go.
// It shares the attachment, so the rows stay readable while their connection is closed or
// pointed at another database. Through a server the texts come in blocks, one statement per
// block (InlineBlobTexts.h); the embedded engine reads each BLOB by itself, which is faster
// there.
#include <memory>

#include "data/firebird/FbApi.h"
#include "data/firebird/InlineBlobTexts.h"
#include "platform/dataset/DeferredText.h"

namespace mercalis::fb {

class TransactionBlobs : public DeferredTextSource {
 public:
  TransactionBlobs(std::shared_ptr<AttachmentHandle> attachment, std::shared_ptr<TransactionHandle> transaction,
                   bool inBlocks);
  void read(uint64_t id, std::string& out) override;
  size_t blockSize() const override;
  void readMany(const std::vector<uint64_t>& ids, std::vector<std::string>& out) override;
  void finished() override;  // commits and lets go of the transaction and the attachment

 private:
  std::shared_ptr<AttachmentHandle> attachment_;  // declared first: it goes after the transaction
  // Dropped unfinished (the rows closed or reloaded), the last owner rolls it back: its work
  // was committed when it was handed over.
  std::shared_ptr<TransactionHandle> transaction_;
  std::unique_ptr<InlineBlobTexts> blocks_;  // declared last: its statement goes first
};

}  // namespace mercalis::fb
