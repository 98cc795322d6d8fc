/*
 * Fetches text BLOBs by running one EXECUTE BLOCK that takes kBlockSize ids as parameters and
 * returns a row for each id that is not null. The first read prepares the statement and later
 * reads use it again, while the message buffers are laid out anew on each call. Rows carry their
 * own index, so a text is placed by that and not by order of arrival. A text over the inline width
 * comes back as null and is then read through its BLOB id in the same transaction.
 */
#include "data/firebird/InlineBlobTexts.h"

#include <QStringList>
#include <cstring>

#include "data/firebird/BlobIo.h"
#include "data/firebird/FbCore.h"

namespace mercalis::fb {

using namespace Firebird;

namespace {

// One row per id given (a null id is a block's padding): its place in the block, the text's
// full length, and the text itself when it fits the inline width.
QByteArray blockSql() {
  QStringList parameters, steps;
  for (size_t i = 0; i < InlineBlobTexts::kBlockSize; ++i) {
    parameters << QStringLiteral("b%1 blob sub_type text character set win1252 = ?").arg(i);
    // For i = 7 the step tests b7 and sends a row with i = 7. Output variables keep their values
    // across suspend, so t is reset each time; otherwise a long text would go out with the text of
    // the step before it.
    steps << QStringLiteral("if (b%1 is not null) then begin i = %1; n = octet_length(b%1); t = null; "
                            "if (n <= %2) then t = b%1; suspend; end")
                 .arg(i)
                 .arg(InlineBlobTexts::kInlineBytes);
  }
  return QStringLiteral("execute block (%1)\nreturns (i integer, n integer, t varchar(%2) character set win1252)\n"
                        "as begin\n%3\nend")
      .arg(parameters.join(QStringLiteral(",\n")))
      .arg(InlineBlobTexts::kInlineBytes)
      .arg(steps.join(QLatin1Char('\n')))
      .toLatin1();
}

template <typename T>
T load(const unsigned char* at) {
  // Copied with memcpy because reading through a cast pointer would break the aliasing rules and
  // could be misaligned.
  T value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

struct Layout {
  unsigned offset, nullOffset;
};

std::vector<Layout> layoutOf(Status& status, IMessageMetadata* metadata) {
  std::vector<Layout> layout;
  for (unsigned i = 0, n = metadata->getCount(&status); i < n; ++i)
    layout.push_back({metadata->getOffset(&status, i), metadata->getNullOffset(&status, i)});
  return layout;
}

// Releases a metadata interface with its scope.
struct MetadataRef {
  IMessageMetadata* metadata;
  ~MetadataRef() {
    if (metadata) metadata->release();
  }
};

}  // namespace

InlineBlobTexts::~InlineBlobTexts() {
  if (!statement_) return;
  try {
    transaction_.callEngine([&](IAttachment*, ITransaction*) {
      Status status;
      // A successful free also gives up the interface, so release is called only when the engine
      // call threw.
      statement_->free(&status);
    });
  } catch (const std::exception&) {
    statement_->release();  // the connection is gone: only the client's side is left to free
  }
}

void InlineBlobTexts::read(const std::vector<uint64_t>& ids, std::vector<std::string>& out) {
  if (ids.size() > kBlockSize) throw Error(QStringLiteral("Too many texts for one block."));
  // Each entry starts out empty, so a reused vector cannot show a text from an earlier call.
  out.assign(ids.size(), std::string());
  transaction_.callEngine([&](IAttachment* attachment, ITransaction* transaction) {
    Status status;
    if (!statement_) {
      const QByteArray sql = blockSql();
      statement_ = attachment->prepare(&status, transaction, unsigned(sql.size()), sql.constData(), 3, 0);
    }
    MetadataRef in{statement_->getInputMetadata(&status)};
    MetadataRef outMeta{statement_->getOutputMetadata(&status)};
    input_.assign(in.metadata->getMessageLength(&status), 0);
    output_.assign(outMeta.metadata->getMessageLength(&status), 0);
    const std::vector<Layout> parameters = layoutOf(status, in.metadata);
    const std::vector<Layout> columns = layoutOf(status, outMeta.metadata);
    // Runs over all the statement's parameters, not just the ids: with 3 ids, parameters 0 to 2
    // get flag 0 and an id, and the rest get flag -1, which makes their steps return nothing.
    for (size_t i = 0; i < parameters.size(); ++i) {
      const bool given = i < ids.size();
      const ISC_SHORT isNull = given ? 0 : -1;
      std::memcpy(&input_[parameters[i].nullOffset], &isNull, sizeof isNull);
      if (given) std::memcpy(&input_[parameters[i].offset], &ids[i], sizeof(uint64_t));
    }
    IResultSet* rows = statement_->openCursor(&status, transaction, in.metadata, input_.data(), outMeta.metadata, 0);
    ByteBuffer longText;
    try {
      while (rows->fetchNext(&status, output_.data()) == IStatus::RESULT_OK) {
        const size_t place = size_t(load<ISC_LONG>(&output_[columns[0].offset]));
        if (place >= ids.size()) continue;
        // Column 2 is the text. When it is not null, it is a 16-bit byte count followed by that
        // many bytes.
        if (!load<ISC_SHORT>(&output_[columns[2].nullOffset])) {
          const unsigned char* text = &output_[columns[2].offset];
          out[place].assign(reinterpret_cast<const char*>(text) + sizeof(ISC_USHORT), load<ISC_USHORT>(text));
          continue;
        }
        ISC_QUAD id;
        std::memcpy(&id, &ids[place], sizeof id);
        readBlob(status, attachment, transaction, id, longText);
        out[place].assign(longText.data(), longText.size());
      }
      rows->close(&status);
    } catch (...) {
      // A successful close gives up the cursor's interface; a failure in a fetch or in a BLOB read
      // leaves that to this release.
      rows->release();
      throw;
    }
  });
}

}  // namespace mercalis::fb
