#include "data/firebird/TransactionBlobs.h"

#include "platform/Error.h"

namespace mercalis::fb {

TransactionBlobs::TransactionBlobs(std::shared_ptr<AttachmentHandle> attachment,
                                   std::shared_ptr<TransactionHandle> transaction, std::optional<Query> inline_)
    : attachment_(std::move(attachment)), transaction_(std::move(transaction)) {
  if (inline_ && transaction_)
    cursor_ = std::make_unique<InlineTextCursor>(*transaction_, std::move(inline_->sql), std::move(inline_->parameters));
}

void TransactionBlobs::deferring(int columnCount, const std::vector<int>& places) {
  if (cursor_) cursor_->setColumns(columnCount, places);
}

void TransactionBlobs::read(uint64_t id, std::string& out) {
  if (!transaction_) throw Error(QStringLiteral("Transaction is not active"));
  transaction_->readBlob(id, out);
}

bool TransactionBlobs::readNext(uint64_t& id, std::string& out) {
  if (!cursor_ || !transaction_) return false;
  try {
    if (cursor_->next(id, out)) return true;
  } catch (const Error&) {
    // A statement the engine does not take around the query's: the texts are read by id, and
    // a connection that is gone is reported by that read.
  }
  cursor_.reset();
  return false;
}

void TransactionBlobs::finished() {
  cursor_.reset();
  std::shared_ptr<TransactionHandle> transaction = std::move(transaction_);
  std::shared_ptr<AttachmentHandle> attachment = std::move(attachment_);
  if (transaction && transaction.use_count() == 1 && transaction->isOpen()) transaction->commit();
}

}  // namespace mercalis::fb
