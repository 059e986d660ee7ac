#pragma once
// Growable array of plain values that keeps its first N elements inside the object, so small
// tables cost no allocation; beyond N it moves to a heap block from the library allocator
// (exhaustion throws JQ::Err 100001). Indexes are not checked: callers keep them below size().

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "engine/bitmap/runtime/jq_allocator.h"
#include "engine/bitmap/runtime/jq_err.h"

namespace JQ {

template <typename T, int32_t N>
class InlineArray {
    static_assert(std::is_trivially_copyable_v<T>);

  public:
    InlineArray() = default;
    ~InlineArray() { freeMemory(heap_); }
    InlineArray(const InlineArray&) = delete;
    InlineArray& operator=(const InlineArray&) = delete;

    void push(const T& value) {
        if (count_ == capacity_) grow(count_ + 1);
        data_[count_++] = value;
    }
    // Makes room for n elements in all without changing the contents.
    void reserve(int64_t n) {
        if (n > capacity_) grow(n);
    }
    // Removes the element at index; later elements move up.
    void erase(int32_t index) {
        std::memmove(static_cast<void*>(data_ + index), data_ + index + 1,
                     sizeof(T) * static_cast<size_t>(count_ - index - 1));
        --count_;
    }
    void clear() { count_ = 0; }

    T& operator[](int32_t i) { return data_[i]; }
    const T& operator[](int32_t i) const { return data_[i]; }
    int32_t size() const { return count_; }
    T* begin() { return data_; }
    T* end() { return data_ + count_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + count_; }
    bool onHeap() const { return heap_ != nullptr; }

  private:
    void grow(int64_t atLeast) {
        int64_t next = capacity_ * int64_t{2};
        if (next < atLeast) next = atLeast;
        if (next > INT32_MAX || static_cast<uint64_t>(next) > SIZE_MAX / sizeof(T))
            throwError(errMemory);
        T* block = static_cast<T*>(allocMemory(sizeof(T) * static_cast<size_t>(next)));
        std::memcpy(static_cast<void*>(block), data_, sizeof(T) * static_cast<size_t>(count_));
        freeMemory(heap_);
        heap_ = block;
        data_ = block;
        capacity_ = static_cast<int32_t>(next);
    }

    T inline_[N];
    T* data_ = inline_;
    T* heap_ = nullptr;
    int32_t count_ = 0;
    int32_t capacity_ = N;
};

}  // namespace JQ
