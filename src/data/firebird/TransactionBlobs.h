#pragma once
// The source of a query's deferred text BLOBs: the transaction that fetched the rows, kept
// open (its work committed, its snapshot retained) until every value is read or the rows go.
// It shares the attachment, so the rows stay readable while their connection is closed or
// pointed at another database.
#include <memory>

#include "data/firebird/FbApi.h"
#include "platform/dataset/DeferredText.h"

namespace mercalis::fb {

class TransactionBlobs : public DeferredTextSource {
 public:
  TransactionBlobs(std::shared_ptr<AttachmentHandle> attachment, std::shared_ptr<TransactionHandle> transaction);
  void read(uint64_t id, std::string& out) override;
  void finished() override;  // commits and lets go of the transaction and the attachment

 private:
  std::shared_ptr<AttachmentHandle> attachment_;  // declared first: it goes after the transaction
  // Dropped unfinished (the rows closed or reloaded), the last owner rolls it back: its work
  // was committed when it was handed over.
  std::shared_ptr<TransactionHandle> transaction_;
};

}  // namespace mercalis::fb
