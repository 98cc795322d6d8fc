#include "data/firebird/TransactionBlobs.h"

#include "platform/Error.h"

namespace mercalis::fb {

TransactionBlobs::TransactionBlobs(std::shared_ptr<AttachmentHandle> attachment,
                                   std::shared_ptr<TransactionHandle> transaction)
    : attachment_(std::move(attachment)), transaction_(std::move(transaction)) {}

void TransactionBlobs::read(uint64_t id, std::string& out) {
  if (!transaction_) throw Error(QStringLiteral("Transaction is not active"));
  transaction_->readBlob(id, out);
}

void TransactionBlobs::finished() {
  std::shared_ptr<TransactionHandle> transaction = std::move(transaction_);
  std::shared_ptr<AttachmentHandle> attachment = std::move(attachment_);
  if (transaction && transaction.use_count() == 1 && transaction->isOpen()) transaction->commit();
}

}  // namespace mercalis::fb
