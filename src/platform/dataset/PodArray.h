#pragma once
// A growable array of plain values kept with realloc: growing a large block remaps its pages
// instead of copying them, so loading hundreds of thousands of rows neither copies every
// column on each doubling nor touches fresh pages twice; shrinking to fit is just as cheap.
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

namespace mercalis {

template <typename T>
class PodArray {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  PodArray() = default;
  PodArray(const PodArray&) = delete;
  PodArray& operator=(const PodArray&) = delete;
  PodArray(PodArray&& other) noexcept { swap(other); }
  PodArray& operator=(PodArray&& other) noexcept {
    PodArray(std::move(other)).swap(*this);
    return *this;
  }
  ~PodArray() { std::free(data_); }

  size_t size() const { return size_; }
  size_t capacity() const { return capacity_; }
  bool empty() const { return size_ == 0; }
  T* data() { return data_; }
  const T* data() const { return data_; }
  T& operator[](size_t i) { return data_[i]; }
  const T& operator[](size_t i) const { return data_[i]; }
  T& back() { return data_[size_ - 1]; }

  [[gnu::always_inline]] void push_back(T value) {
    if (size_ == capacity_) grow(size_ + 1);
    data_[size_++] = value;
  }
  [[gnu::always_inline]] void append(const T* values, size_t count) {
    if (size_ + count > capacity_) grow(size_ + count);
    std::memcpy(data_ + size_, values, count * sizeof(T));
    size_ += count;
  }
  // Room for `count` more values at the end, which the caller writes.
  [[gnu::always_inline]] T* extend(size_t count) {
    if (size_ + count > capacity_) grow(size_ + count);
    T* at = data_ + size_;
    size_ += count;
    return at;
  }
  void erase(size_t i) {
    std::memmove(data_ + i, data_ + i + 1, (size_ - i - 1) * sizeof(T));
    --size_;
  }
  void pop_back() { --size_; }
  void clear() { size_ = 0; }  // the memory stays for the next values
  void shrinkToFit() { reallocate(size_); }
  void reserve(size_t capacity) {
    if (capacity > capacity_) reallocate(capacity);
  }

 private:
  void swap(PodArray& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
  }
  [[gnu::noinline]] void grow(size_t needed) {
    size_t doubled = capacity_ ? capacity_ * 2 : 16;
    reallocate(doubled > needed ? doubled : needed);
  }
  void reallocate(size_t capacity) {
    if (capacity == 0) {
      std::free(data_);
      data_ = nullptr;
    } else {
      T* moved = static_cast<T*>(std::realloc(data_, capacity * sizeof(T)));
      if (!moved) throw std::bad_alloc();
      data_ = moved;
    }
    capacity_ = capacity;
  }

  T* data_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

}  // namespace mercalis
