#pragma once
// Every deferred text of a result, brought by one statement over the result's own statement in
// the transaction that fetched it (the same snapshot, so the same rows and BLOB ids): each text
// up to the inline width comes as VARCHAR with its full length and its BLOB id beside it, many
// per round trip; a longer one is read as a BLOB. Over a network link that costs about what the
// bare fetch of the texts costs, where reading each BLOB by itself costs round trips per text.
#include <QString>
#include <QVariantList>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/firebird/FbApi.h"

namespace Firebird {
class IStatement;
class IResultSet;
}  // namespace Firebird

namespace mercalis::fb {

class InputMessage;

class InlineTextCursor {
 public:
  static constexpr unsigned kInlineBytes = 1024;  // the longest text that comes inline

  // The result's statement (positional parameters) and its parameters' values.
  InlineTextCursor(TransactionHandle& transaction, QString sql, QVariantList parameters);
  ~InlineTextCursor();  // closes; the transaction must still be there
  InlineTextCursor(const InlineTextCursor&) = delete;
  InlineTextCursor& operator=(const InlineTextCursor&) = delete;

  // The result's column count and the places of its deferred text columns.
  void setColumns(int columnCount, std::vector<int> places);
  // The next non-null text and its BLOB id; false at the end. Raises with the engine's message.
  bool next(uint64_t& id, std::string& out);

 private:
  void open();
  bool fetchRow();

  TransactionHandle& transaction_;
  QString sql_;
  QVariantList parameters_;
  int columnCount_ = 0;
  std::vector<int> places_;
  Firebird::IStatement* statement_ = nullptr;
  Firebird::IResultSet* rows_ = nullptr;
  std::unique_ptr<InputMessage> input_;
  std::vector<unsigned char> row_;
  struct Layout {
    unsigned offset, nullOffset;
  };
  std::vector<Layout> layout_;  // per deferred column: id, length, inline text
  size_t nextColumn_ = 0;       // within the current row
  bool ended_ = false;
};

}  // namespace mercalis::fb
