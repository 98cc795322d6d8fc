#include "platform/dataset/Column.h"

#include <algorithm>

#include "platform/dataset/DeferredReading.h"

namespace mercalis {

Storage storageOf(FieldType type) {
  switch (type) {
    case FieldType::LargeInt:
    case FieldType::DateTime: return Storage::Int64;
    case FieldType::Float:
    case FieldType::Currency: return Storage::Double;
    case FieldType::String:
    case FieldType::WideString:
    case FieldType::Memo:
    case FieldType::Blob: return Storage::Bytes;
    // The remaining types, including any added later without a case here, are stored as Int32.
    default: return Storage::Int32;
  }
}

Column::Cell Column::cell(int row) const {
  Cell c;
  c.isNull = isNull(row);
  if (isPending(row)) c.pendingId = pending_[size_t(row)];
  switch (storage_) {
    case Storage::Int32: c.raw = i32_[size_t(row)]; break;
    case Storage::Int64: c.raw = i64_[size_t(row)]; break;
    // The double's bits are copied, not converted, so restore() gives back exactly the same value.
    case Storage::Double: std::memcpy(&c.raw, &f64_[size_t(row)], sizeof(double)); break;
    case Storage::Bytes: c.raw = offsets_[size_t(row)]; break;
  }
  return c;
}

void Column::restore(int row, const Cell& c) {
  switch (storage_) {
    case Storage::Int32: i32_[size_t(row)] = int32_t(c.raw); break;
    case Storage::Int64: i64_[size_t(row)] = c.raw; break;
    case Storage::Double: std::memcpy(&f64_[size_t(row)], &c.raw, sizeof(double)); break;
    case Storage::Bytes: offsets_[size_t(row)] = uint32_t(c.raw); break;
  }
  setNullBit(row, c.isNull);
  // An edit may have dropped the mark; a row still pending is already counted and must not be
  // counted twice.
  if (c.pendingId && !isPending(row)) {
    pending_[size_t(row)] = c.pendingId;
    ++pendingCount_;
  }
}

void Column::appendDeferred(uint64_t id) {
  // An empty value gives the row a valid offset until fillPending() moves it. The id must not be
  // 0, which marks a row with nothing pending.
  offsets_.push_back(writeBytes(nullptr, 0));
  pushNullBit(false, id);
  ++pendingCount_;
}

int Column::nextPending(int fromRow) const {
  if (pendingCount_ == 0) return -1;
  for (int row = std::max(fromRow, 0); row < size_; ++row)
    if (pending_[size_t(row)]) return row;
  return -1;
}

void Column::fillPending(int row, const char* bytes, size_t length) {
  // Written before the mark is dropped: if the arena is full and this throws, the row stays
  // pending.
  offsets_[size_t(row)] = writeBytes(bytes, length);
  dropPending(row);
}

// Reading a deferred value fills the storage in place; to the caller it is still a read.
bool Column::readPending(int row) const {
  return reader_ && reader_->resolve(const_cast<Column&>(*this), row);
}

void Column::removeLast() { erase(size_ - 1); }

void Column::erase(int row) {
  auto eraseAt = [row](auto& values) {
    // Arrays of the other storage kinds are empty, as is pending_ before the first deferred value.
    if (!values.empty()) values.erase(size_t(row));
  };
  eraseAt(i32_);
  eraseAt(i64_);
  eraseAt(f64_);
  eraseAt(offsets_);
  // Must come before the id is erased, or the test would see the next row's id.
  if (isPending(row)) --pendingCount_;
  eraseAt(pending_);
  // Shift the null bits above the row down by one.
  for (int r = row; r + 1 < size_; ++r) setNullBit(r, isNull(r + 1));
  setNullBit(size_ - 1, false);  // the vacated place: an append only sets the bits of nulls
  --size_;
  // Going from 65 rows to 64 empties the second word; pushNullBit() adds it again with the next
  // row.
  if ((size_ & 63) == 0) nulls_.pop_back();
}

void Column::clear(bool keepCapacity) {
  size_ = 0;
  const auto empty = [keepCapacity](auto& values) {
    if (keepCapacity) values.clear();
    else values = {};
  };
  empty(nulls_);
  empty(i32_);
  empty(i64_);
  empty(f64_);
  empty(offsets_);
  empty(arena_);
  pending_ = {};
  deferring_ = false;
  pendingCount_ = 0;
  reader_ = nullptr;
}

void Column::reserve(int rows, size_t textBytes) {
  // Rounds up to whole words: 65 rows take two.
  nulls_.reserve((size_t(rows) + 63) / 64);
  switch (storage_) {
    case Storage::Int32: i32_.reserve(size_t(rows)); break;
    case Storage::Int64: i64_.reserve(size_t(rows)); break;
    case Storage::Double: f64_.reserve(size_t(rows)); break;
    case Storage::Bytes:
      offsets_.reserve(size_t(rows));
      arena_.reserve(textBytes);
      break;
  }
}

void Column::shrinkToFit() {
  nulls_.shrinkToFit();
  i32_.shrinkToFit();
  i64_.shrinkToFit();
  f64_.shrinkToFit();
  offsets_.shrinkToFit();
  arena_.shrinkToFit();
  pending_.shrinkToFit();
}

size_t Column::memoryUsage() const {
  // Counts reserved capacity rather than the part in use.
  return sizeof(*this) + nulls_.capacity() * sizeof(uint64_t) + i32_.capacity() * sizeof(int32_t) +
         i64_.capacity() * sizeof(int64_t) + f64_.capacity() * sizeof(double) +
         offsets_.capacity() * sizeof(uint32_t) + arena_.capacity() + pending_.capacity() * sizeof(uint64_t);
}

}  // namespace mercalis
