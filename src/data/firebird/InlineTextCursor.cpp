/*
 * Streams the non-null texts of a result's deferred columns by wrapping its statement in an outer
 * select and walking the rows. setColumns must come before the first next, which prepares the
 * statement, binds the parameters and opens the cursor. From then on each call gives one text,
 * going through the columns of the current row before another row is fetched. row_ holds only that
 * row, and layout_ tells where its values lie. The cursor is closed at the end of the rows, the
 * statement on destruction.
 */
#include "data/firebird/InlineTextCursor.h"

#include <QStringList>
#include <cstring>

#include "data/firebird/BlobIo.h"
#include "data/firebird/FbCore.h"
#include "data/firebird/InputMessage.h"

namespace mercalis::fb {

using namespace Firebird;

namespace {

// The result's statement as a derived table with its columns named by place; per deferred
// column its BLOB id, its full length and, when it fits, the text inline; only rows with a text.
QByteArray textsSql(const QString& sql, int columnCount, const std::vector<int>& places) {
  // With 3 columns and places {1}, the outer select reads c1, its length and its inline text from
  // t (c0, c1, c2), where c1 is not null. Naming by place keeps duplicate or missing column names
  // in the inner statement from mattering.
  QStringList names, columns, anyText;
  for (int c = 0; c < columnCount; ++c) names << QStringLiteral("c%1").arg(c);
  for (int p : places) {
    const QString c = QStringLiteral("c%1").arg(p);
    columns << c << QStringLiteral("octet_length(%1)").arg(c)
            << QStringLiteral("case when octet_length(%1) <= %2 then cast(%1 as varchar(%2) character set win1252) end")
                   .arg(c)
                   .arg(InlineTextCursor::kInlineBytes);
    anyText << c + QStringLiteral(" is not null");
  }
  // The four strings are substituted in one pass, so a percent sign followed by a digit inside the
  // caller's SQL is not taken for a marker.
  return QStringLiteral("select %1 from (\n%2\n) t (%3) where %4")
      .arg(columns.join(QStringLiteral(", ")), sql, names.join(QStringLiteral(", ")),
           anyText.join(QStringLiteral(" or ")))
      .toLatin1();
}

template <typename T>
T load(const unsigned char* at) {
  T value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

}  // namespace

InlineTextCursor::InlineTextCursor(TransactionHandle& transaction, QString sql, QVariantList parameters)
    : transaction_(transaction), sql_(std::move(sql)), parameters_(std::move(parameters)) {}

InlineTextCursor::~InlineTextCursor() {
  if (!rows_ && !statement_) return;
  try {
    transaction_.callEngine([&](IAttachment*, ITransaction*) {
      Status status;
      // The cursor is closed before its statement is freed. Each pointer is cleared as soon as its
      // step succeeds, so if a later step throws, the handler releases only what is left.
      if (rows_) rows_->close(&status);
      rows_ = nullptr;
      if (statement_) statement_->free(&status);
      statement_ = nullptr;
    });
  } catch (const std::exception&) {
    // The connection is gone: only the client's side is left to free.
    if (rows_) rows_->release();
    if (statement_) statement_->release();
  }
}

void InlineTextCursor::setColumns(int columnCount, std::vector<int> places) {
  columnCount_ = columnCount;
  places_ = std::move(places);
}

void InlineTextCursor::open() {
  transaction_.callEngine([&](IAttachment* attachment, ITransaction* transaction) {
    Status status;
    const QByteArray sql = textsSql(sql_, columnCount_, places_);
    // Prefetching brings the metadata along with the prepare, which spares separate requests for
    // it below.
    statement_ = attachment->prepare(&status, transaction, unsigned(sql.size()), sql.constData(), 3,
                                     IStatement::PREPARE_PREFETCH_METADATA);
    IMessageMetadata* described = statement_->getInputMetadata(&status);
    input_ = std::make_unique<InputMessage>(described);
    // InputMessage has taken its own reference, so the one obtained here is given back.
    described->release();
    input_->bind(status, parameters_, attachment, transaction);
    IMessageMetadata* output = statement_->getOutputMetadata(&status);
    try {
      row_.assign(output->getMessageLength(&status), 0);
      // Entries come in threes, in the order of places_: with places {1, 4}, entries 0 to 2 belong
      // to column 1 and entries 3 to 5 to column 4.
      for (unsigned i = 0, n = output->getCount(&status); i < n; ++i)
        layout_.push_back({output->getOffset(&status, i), output->getNullOffset(&status, i)});
      rows_ = statement_->openCursor(&status, transaction, input_->metadata(), input_->buffer(), output, 0);
    } catch (...) {
      output->release();
      throw;
    }
    output->release();
  });
}

bool InlineTextCursor::fetchRow() {
  if (!rows_) return false;  // never opened, or at its end
  int result = IStatus::RESULT_NO_DATA;
  transaction_.callEngine([&](IAttachment*, ITransaction*) {
    Status status;
    result = rows_->fetchNext(&status, row_.data());
    if (result != IStatus::RESULT_OK) {
      rows_->close(&status);
      // Cleared after the close so that the destructor does not close it again and a further call
      // returns false.
      rows_ = nullptr;
    }
  });
  return result == IStatus::RESULT_OK;
}

bool InlineTextCursor::next(uint64_t& id, std::string& out) {
  if (ended_ || places_.empty()) return false;
  if (!statement_) open();
  for (;;) {
    // The index is 0 only before the first row and equals places_.size() once a row is used up;
    // both cases need a fetch.
    if (nextColumn_ == 0 || nextColumn_ == places_.size()) {
      nextColumn_ = 0;
      if (!fetchRow()) {
        ended_ = true;
        return false;
      }
    }
    const Layout* at = &layout_[nextColumn_ * 3];
    // Advanced before the null test, so that skipping a null column moves on instead of testing it
    // again.
    ++nextColumn_;
    if (load<ISC_SHORT>(&row_[at[0].nullOffset])) continue;  // this column's text is null in this row
    id = load<uint64_t>(&row_[at[0].offset]);
    if (!load<ISC_SHORT>(&row_[at[2].nullOffset])) {
      const unsigned char* text = &row_[at[2].offset];
      out.assign(reinterpret_cast<const char*>(text) + sizeof(ISC_USHORT), load<ISC_USHORT>(text));
      return true;
    }
    transaction_.readBlob(id, out);  // longer than the inline width
    return true;
  }
}

}  // namespace mercalis::fb
