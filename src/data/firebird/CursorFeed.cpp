#include "data/firebird/CursorFeed.h"

#include <limits>

namespace mercalis::fb {

CursorFeed::CursorFeed(std::unique_ptr<StatementHandle> statement, std::shared_ptr<TransactionHandle> transaction,
                       std::shared_ptr<AttachmentHandle> attachment)
    : attachment_(std::move(attachment)), transaction_(std::move(transaction)), statement_(std::move(statement)) {}

CursorFeed::~CursorFeed() {
  statement_.reset();
  if (!finished_ || transaction_.use_count() != 1 || !transaction_->isOpen()) return;
  try {
    transaction_->commit();
  } catch (const std::exception&) {
    // Every row is in; a transaction that cannot end cleanly is rolled back as it goes.
  }
}

bool CursorFeed::appendRows(std::chrono::milliseconds budget) {
  finished_ = !statement_->fetchInto(std::numeric_limits<int>::max(), std::chrono::steady_clock::now() + budget);
  return !finished_;
}

}  // namespace mercalis::fb
