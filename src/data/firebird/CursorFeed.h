#pragma once
// The rest of a query's rows as its dataset's row feed (RowFeed.h): the statement with its open
// cursor, and the transaction and attachment it runs in, kept until the last row is in or the
// rows go. The connection that opened the query may meanwhile close or point elsewhere.
#include <memory>

#include "data/firebird/FbApi.h"
#include "platform/dataset/RowFeed.h"

namespace mercalis::fb {

class CursorFeed : public RowFeed {
 public:
  CursorFeed(std::unique_ptr<StatementHandle> statement, std::shared_ptr<TransactionHandle> transaction,
             std::shared_ptr<AttachmentHandle> attachment);
  // The cursor closed; the transaction of a load that got every row is committed when nothing
  // else holds it (its BLOBs read), else rolled back by its last owner.
  ~CursorFeed() override;
  bool appendRows(std::chrono::milliseconds budget) override;

 private:
  std::shared_ptr<AttachmentHandle> attachment_;  // declared first: it goes last
  std::shared_ptr<TransactionHandle> transaction_;
  std::unique_ptr<StatementHandle> statement_;
  bool finished_ = false;
};

}  // namespace mercalis::fb
