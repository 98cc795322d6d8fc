#pragma once
// The source of a query's deferred text BLOBs: the transaction that fetched the rows, kept
// open (its work committed, its snapshot retained) until every value is read or the rows go.
// It shares the attachment, so the rows stay readable while their connection is closed or
// pointed at another database. Through a server the texts come by one statement over the
// query's own (InlineTextCursor.h); the embedded engine reads each BLOB by its id, which is
// faster there.
#include <QString>
#include <QVariantList>
#include <memory>
#include <optional>

#include "data/firebird/FbApi.h"
#include "data/firebird/InlineTextCursor.h"
#include "platform/dataset/DeferredText.h"

namespace mercalis::fb {

class TransactionBlobs : public DeferredTextSource {
 public:
  // The query that fetched the rows, for the statement that brings its texts inline.
  struct Query {
    QString sql;  // positional parameters
    QVariantList parameters;
  };
  // Without a query every text is read by its id.
  TransactionBlobs(std::shared_ptr<AttachmentHandle> attachment, std::shared_ptr<TransactionHandle> transaction,
                   std::optional<Query> inline_ = std::nullopt);
  void deferring(int columnCount, const std::vector<int>& places) override;
  void read(uint64_t id, std::string& out) override;
  bool readNext(uint64_t& id, std::string& out) override;
  void finished() override;  // commits and lets go of the transaction and the attachment

 private:
  std::shared_ptr<AttachmentHandle> attachment_;  // declared first: it goes after the transaction
  // Dropped unfinished (the rows closed or reloaded), the last owner rolls it back: its work
  // was committed when it was handed over.
  std::shared_ptr<TransactionHandle> transaction_;
  std::unique_ptr<InlineTextCursor> cursor_;  // declared last: it closes first
};

}  // namespace mercalis::fb
