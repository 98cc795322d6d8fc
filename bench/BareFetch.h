#pragma once
// The baseline of the list benchmarks: the bare Firebird fetch loop of a statement, one message
// buffer, lc_ctype WIN1252, every text BLOB read unless told otherwise; nothing kept.
#include <firebird/Interface.h>

#include <QString>
#include <chrono>
#include <vector>

namespace mercalis::bench {

class BareFetch {
 public:
  // compressWire asks for the wire compression of a server connection.
  explicit BareFetch(const QString& connection, const QString& password = {}, bool compressWire = false)
      : master_(Firebird::fb_get_master_interface()), status_(master_->getStatus()) {
    using namespace Firebird;
    IXpbBuilder* dpb = master_->getUtilInterface()->getXpbBuilder(&status_, IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(&status_, isc_dpb_user_name, "SYSDBA");
    if (!password.isEmpty()) dpb->insertString(&status_, isc_dpb_password, password.toUtf8().constData());
    dpb->insertString(&status_, isc_dpb_lc_ctype, "WIN1252");
    dpb->insertInt(&status_, isc_dpb_sql_dialect, 3);
    if (compressWire) dpb->insertString(&status_, isc_dpb_config, "WireCompression=true");
    IProvider* provider = master_->getDispatcher();
    // The parameter buffer belongs to dpb, so dpb is disposed of only after the attach.
    attachment_ = provider->attachDatabase(&status_, connection.toUtf8().constData(), dpb->getBufferLength(&status_),
                                           dpb->getBuffer(&status_));
    provider->release();
    dpb->dispose();
  }
  ~BareFetch() {
    try {
      // A successful detach also gives up the interface; a failed one throws and keeps the
      // reference, which release() then drops.
      attachment_->detach(&status_);
    } catch (const Firebird::FbException&) {
      attachment_->release();
    }
    status_.dispose();
  }
  // A copy would detach the same attachment twice.
  BareFetch(const BareFetch&) = delete;
  BareFetch& operator=(const BareFetch&) = delete;

  struct Outcome {
    int rows = 0;
    int blobs = 0;          // non-null BLOBs read
    double valueBytes = 0;  // what the non-null values carry: numbers at their width, text at its length
    std::chrono::steady_clock::time_point lastRowAt;  // the last row and its texts in, before the cursor closes
  };

  struct Options {
    bool readBlobs = true;         // false: the BLOB ids come in the rows and are left unread
    bool countValueBytes = false;
    int rows = 0;                  // stops after this many rows (0: all), the cursor closed there
  };

  Outcome run(const char* sql) { return run(sql, Options{}); }
  Outcome run(const char* sql, const Options& options) {
    using namespace Firebird;
    Outcome out;
    ITransaction* transaction = attachment_->startTransaction(&status_, 0, nullptr);
    IStatement* statement = attachment_->prepare(&status_, transaction, 0, sql, 3, IStatement::PREPARE_PREFETCH_METADATA);
    IMessageMetadata* meta = statement->getOutputMetadata(&status_);
    unsigned count = meta->getCount(&status_);
    struct Column {
      unsigned type, offset, nullOffset, length;
    };
    std::vector<Column> columns;
    for (unsigned i = 0; i < count; ++i)
      columns.push_back({meta->getType(&status_, i), meta->getOffset(&status_, i), meta->getNullOffset(&status_, i),
                         meta->getLength(&status_, i)});
    std::vector<unsigned char> message(meta->getMessageLength(&status_));
    std::vector<char> chunk(32 * 1024);
    IResultSet* rows = statement->openCursor(&status_, transaction, nullptr, nullptr, meta, 0);
    while ((options.rows == 0 || out.rows < options.rows) &&
           rows->fetchNext(&status_, message.data()) == IStatus::RESULT_OK) {
      ++out.rows;
      for (const Column& c : columns) {
        bool isNull = *reinterpret_cast<const short*>(&message[c.nullOffset]) != 0;
        if (isNull) continue;
        unsigned bytes = c.length;
        if (c.type == SQL_BLOB) {
          if (!options.readBlobs) continue;
          bytes = 0;
          ++out.blobs;
          ISC_QUAD id = *reinterpret_cast<const ISC_QUAD*>(&message[c.offset]);
          IBlob* blob = attachment_->openBlob(&status_, transaction, &id, 0, nullptr);
          unsigned got = 0;
          int result;
          do {
            result = blob->getSegment(&status_, unsigned(chunk.size()), chunk.data(), &got);
            bytes += got;
          } while (result != IStatus::RESULT_NO_DATA);
          blob->close(&status_);
        } else if (c.type == SQL_VARYING) {
          bytes = *reinterpret_cast<const unsigned short*>(&message[c.offset]);
        }
        if (options.countValueBytes) out.valueBytes += bytes;
      }
    }
    out.lastRowAt = std::chrono::steady_clock::now();
    rows->close(&status_);
    meta->release();
    statement->free(&status_);
    transaction->commit(&status_);
    return out;
  }

 private:
  Firebird::IMaster* master_;
  Firebird::ThrowStatusWrapper status_;
  Firebird::IAttachment* attachment_ = nullptr;
};

}  // namespace mercalis::bench
