/*
 * Moves whole BLOBs between memory and the database in pieces of at most kBlobChunk bytes, within
 * the caller's attachment and transaction. Reading appends each piece to a ByteBuffer, and both
 * directions leave the open BLOB to a guard until close() succeeds.
 */
#include "data/firebird/BlobIo.h"

#include <algorithm>

namespace mercalis::fb {

using namespace Firebird;

namespace {

// Closes the BLOB unless the caller closed it; used on the error path only.
struct BlobGuard {
  IBlob* blob;
  ~BlobGuard() {
    if (blob) blob->release();
  }
};

}  // namespace

char* ByteBuffer::reserveTail(size_t room) {
  if (capacity_ - size_ < room) {
    // Doubling keeps copies rare: size 90, capacity 100 and room 20 give 200, since 110 is less.
    size_t capacity = std::max(capacity_ * 2, size_ + room);
    std::unique_ptr<char[]> bigger(new char[capacity]);
    if (size_) std::memcpy(bigger.get(), data_.get(), size_);
    data_ = std::move(bigger);
    capacity_ = capacity;
  }
  return data_.get() + size_;
}

void readBlob(Status& status, IAttachment* attachment, ITransaction* transaction, ISC_QUAD id,
              ByteBuffer& out) {
  out.clear();
  BlobGuard guard{attachment->openBlob(&status, transaction, &id, 0, nullptr)};
  for (;;) {
    char* tail = out.reserveTail(kBlobChunk);
    unsigned got = 0;
    int result = guard.blob->getSegment(&status, kBlobChunk, tail, &got);
    out.grow(got);
    // Any other result keeps the loop going, so a segment longer than the chunk arrives in several
    // rounds.
    if (result == IStatus::RESULT_NO_DATA) break;
  }
  guard.blob->close(&status);  // releases the interface
  // Otherwise the guard would release the BLOB a second time.
  guard.blob = nullptr;
}

ISC_QUAD writeBlob(Status& status, IAttachment* attachment, ITransaction* transaction, const QByteArray& bytes) {
  ISC_QUAD id{};
  BlobGuard guard{attachment->createBlob(&status, transaction, &id, 0, nullptr)};
  // Empty bytes put no segment and leave a BLOB of length zero.
  for (qsizetype at = 0; at < bytes.size(); at += kBlobChunk) {
    unsigned length = unsigned(std::min<qsizetype>(kBlobChunk, bytes.size() - at));
    guard.blob->putSegment(&status, length, bytes.constData() + at);
  }
  guard.blob->close(&status);
  guard.blob = nullptr;
  return id;
}

}  // namespace mercalis::fb
