#include "data/firebird/TransactionBlobs.h"

#include "platform/Error.h"

namespace mercalis::fb {

TransactionBlobs::TransactionBlobs(std::shared_ptr<AttachmentHandle> attachment,
                                   std::shared_ptr<TransactionHandle> transaction, bool inBlocks)
    : attachment_(std::move(attachment)), transaction_(std::move(transaction)) {
  if (inBlocks && transaction_) blocks_ = std::make_unique<InlineBlobTexts>(*transaction_);
}

void TransactionBlobs::read(uint64_t id, std::string& out) {
  if (!transaction_) throw Error(QStringLiteral("Transaction is not active"));
  transaction_->readBlob(id, out);
}

size_t TransactionBlobs::blockSize() const { return blocks_ ? InlineBlobTexts::kBlockSize : 1; }

void TransactionBlobs::readMany(const std::vector<uint64_t>& ids, std::vector<std::string>& out) {
  if (!blocks_) return DeferredTextSource::readMany(ids, out);
  if (!transaction_) throw Error(QStringLiteral("Transaction is not active"));
  blocks_->read(ids, out);
}

void TransactionBlobs::finished() {
  blocks_.reset();
  std::shared_ptr<TransactionHandle> transaction = std::move(transaction_);
  std::shared_ptr<AttachmentHandle> attachment = std::move(attachment_);
  if (transaction && transaction.use_count() == 1 && transaction->isOpen()) transaction->commit();
}

}  // namespace mercalis::fb
