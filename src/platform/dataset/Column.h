#pragma once
// Storage of one field: a typed vector of values and a null bitmap.
//  - Int32: SmallInt, Integer, Boolean, Date (julian day), Time (msecs of day);
//  - Int64: LargeInt, DateTime (julian day * 86,400,000 + msecs of day);
//  - Double: Float, Currency;
//  - Bytes: String, Memo (Windows-1252), WideString (UTF-8), Blob. Each value sits in one arena
//    per column behind a length prefix (1 byte, or 0xFF and 4 bytes); a row holds the offset of
//    its prefix. Edits append the new value and move the offset, so the arena only grows.
//    A deferred value (a text BLOB not read yet) is a non-null row that holds its id in
//    pending_; the first read of its bytes asks the dataset's reader for them. That read
//    appends to the arena, so on such a column a view is used before the next is taken.
#include <cstdint>
#include <cstring>
#include <string_view>
#include "platform/Error.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/PodArray.h"

// The appends a load makes once per cell: kept inline in the loader's loop, where a call costs
// as much as the append.
#define MERCALIS_HOT_APPEND [[gnu::always_inline]] inline

namespace mercalis {

class DeferredReading;

enum class Storage { Int32, Int64, Double, Bytes };

Storage storageOf(FieldType type);

class Column {
 public:
  explicit Column(FieldType type) : storage_(storageOf(type)) {}

  Storage storage() const { return storage_; }
  int size() const { return size_; }

  bool isNull(int row) const { return (nulls_[size_t(row) >> 6] >> (row & 63)) & 1u; }
  int32_t int32At(int row) const { return i32_[size_t(row)]; }
  int64_t int64At(int row) const { return i64_[size_t(row)]; }
  double doubleAt(int row) const { return f64_[size_t(row)]; }
  std::string_view bytesAt(int row) const {
    if (isPending(row) && !readPending(row)) return {};  // unreadable: empty, still pending
    const unsigned char* p = reinterpret_cast<const unsigned char*>(arena_.data()) + offsets_[size_t(row)];
    if (*p != 0xFF) return {reinterpret_cast<const char*>(p + 1), *p};
    uint32_t length;
    std::memcpy(&length, p + 1, 4);
    return {reinterpret_cast<const char*>(p + 5), length};
  }

  // The length of the bytes stored at the row, without reading a deferred value (then 0).
  size_t storedLength(int row) const {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(arena_.data()) + offsets_[size_t(row)];
    if (*p != 0xFF) return *p;
    uint32_t length;
    std::memcpy(&length, p + 1, 4);
    return length;
  }

  // Appending, one row per call.
  MERCALIS_HOT_APPEND void appendNull() {
    switch (storage_) {
      case Storage::Int32: i32_.push_back(0); break;
      case Storage::Int64: i64_.push_back(0); break;
      case Storage::Double: f64_.push_back(0); break;
      case Storage::Bytes: offsets_.push_back(writeBytes(nullptr, 0)); break;
    }
    pushNullBit(true);
  }
  MERCALIS_HOT_APPEND void appendInt32(int32_t v) { i32_.push_back(v); pushNullBit(false); }
  MERCALIS_HOT_APPEND void appendInt64(int64_t v) { i64_.push_back(v); pushNullBit(false); }
  MERCALIS_HOT_APPEND void appendDouble(double v) { f64_.push_back(v); pushNullBit(false); }
  MERCALIS_HOT_APPEND void appendBytes(const char* bytes, size_t length) {
    offsets_.push_back(writeBytes(bytes, length));
    pushNullBit(false);
  }

  void appendDeferred(uint64_t id);

  // Deferred values.
  bool isPending(int row) const { return deferring_ && pending_[size_t(row)] != 0; }
  uint64_t pendingId(int row) const { return pending_[size_t(row)]; }
  int pendingCount() const { return pendingCount_; }
  int nextPending(int fromRow) const;  // the first pending row from there on, or -1
  void fillPending(int row, const char* bytes, size_t length);
  void setReader(DeferredReading* reader) { reader_ = reader; }

  // Writing an existing row.
  void setNull(int row) {
    dropPending(row);
    setNullBit(row, true);
  }
  void setInt32(int row, int32_t v) { i32_[size_t(row)] = v; setNullBit(row, false); }
  void setInt64(int row, int64_t v) { i64_[size_t(row)] = v; setNullBit(row, false); }
  void setDouble(int row, double v) { f64_[size_t(row)] = v; setNullBit(row, false); }
  void setBytes(int row, const char* bytes, size_t length) {
    dropPending(row);
    offsets_[size_t(row)] = writeBytes(bytes, length);
    setNullBit(row, false);
  }

  // One row's stored state, to undo an edit (text keeps its old arena offset, which stays valid).
  struct Cell {
    bool isNull = true;
    int64_t raw = 0;
    uint64_t pendingId = 0;  // a value that could not be read stays marked so
  };
  Cell cell(int row) const;
  void restore(int row, const Cell& cell);

  void padTo(int rows) {
    while (size_ < rows) appendNull();
  }
  void removeLast();
  void erase(int row);
  // No rows; with keepCapacity the memory stays for the next load, which then touches no fresh page.
  void clear(bool keepCapacity = false);
  // Room for that many rows and text bytes, so a load of about that size never regrows.
  void reserve(int rows, size_t textBytes);
  size_t textBytes() const { return arena_.size(); }
  void shrinkToFit();
  size_t memoryUsage() const;

 private:
  bool readPending(int row) const;  // false when the reader could not read it
  void dropPending(int row) {
    if (!isPending(row)) return;
    pending_[size_t(row)] = 0;
    --pendingCount_;
  }
  MERCALIS_HOT_APPEND void pushNullBit(bool isNull, uint64_t pendingId = 0) {
    if (pendingId || deferring_) {
      while (pending_.size() < size_t(size_)) pending_.push_back(0);  // the column's first deferred value
      pending_.push_back(pendingId);
      deferring_ = true;
    }
    if ((size_ & 63) == 0) nulls_.push_back(0);
    // Bits past the last row are clear (erase clears the one it vacates): only a null sets one.
    if (isNull) nulls_[size_t(size_) >> 6] |= uint64_t(1) << (size_ & 63);
    ++size_;
  }
  void setNullBit(int row, bool isNull) {
    uint64_t bit = uint64_t(1) << (row & 63);
    if (isNull) nulls_[size_t(row) >> 6] |= bit;
    else nulls_[size_t(row) >> 6] &= ~bit;
  }
  MERCALIS_HOT_APPEND uint32_t writeBytes(const char* bytes, size_t length) {
    size_t offset = arena_.size();
    if (offset + length + 5 > UINT32_MAX) throw Error(QStringLiteral("Too much text in one column (over 4 GB)."));
    if (length < 0xFF) {
      char* at = arena_.extend(1 + length);
      *at = char(length);
      if (length) std::memcpy(at + 1, bytes, length);
    } else {
      char* at = arena_.extend(5 + length);
      const uint32_t n = uint32_t(length);
      *at = char(0xFF);
      std::memcpy(at + 1, &n, 4);
      std::memcpy(at + 5, bytes, length);
    }
    return uint32_t(offset);
  }

  Storage storage_;
  int size_ = 0;
  bool deferring_ = false;    // pending_ has a place per row: beside the size, which every append reads
  PodArray<uint64_t> nulls_;  // bit set: null
  PodArray<int32_t> i32_;
  PodArray<int64_t> i64_;
  PodArray<double> f64_;
  PodArray<uint32_t> offsets_;
  PodArray<char> arena_;
  PodArray<uint64_t> pending_;  // per row once the column has a deferred value; 0: here
  int pendingCount_ = 0;
  DeferredReading* reader_ = nullptr;
};

}  // namespace mercalis
