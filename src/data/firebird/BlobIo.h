#pragma once
#include <QByteArray>
#include <cstring>
#include <memory>

#include "data/firebird/FbCore.h"

namespace mercalis::fb {

// A growable byte buffer that is never zero-filled: BLOB reads reuse one for every row.
class ByteBuffer {
 public:
  const char* data() const { return data_.get(); }
  size_t size() const { return size_; }
  void clear() { size_ = 0; }
  char* reserveTail(size_t room);  // room for that many bytes after the current end
  void grow(size_t added) { size_ += added; }

 private:
  std::unique_ptr<char[]> data_;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

// The whole content of a BLOB, replacing out's content.
void readBlob(Status& status, Firebird::IAttachment* attachment, Firebird::ITransaction* transaction,
              ISC_QUAD id, ByteBuffer& out);

// A new BLOB holding bytes; its id is what a message carries.
ISC_QUAD writeBlob(Status& status, Firebird::IAttachment* attachment, Firebird::ITransaction* transaction,
                   const QByteArray& bytes);

}  // namespace mercalis::fb
