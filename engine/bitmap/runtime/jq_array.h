#pragma once
// Growable array of the library. Memory comes from the library allocator (exhaustion throws
// JQ::Err 100001). Growth adds growBy spare elements: one element grows to count + growBy + 1,
// n elements to count + n + growBy. Capacity never shrinks except by copy or assignment, which
// allocate exactly the source's count. Indexes are not checked: callers keep them below count.

#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "engine/bitmap/runtime/jq_allocator.h"
#include "engine/bitmap/runtime/jq_err.h"

namespace JQ {

template <typename T>
class Array {
  public:
    T* data = nullptr;     // element block, null when nothing was ever allocated
    int32_t count = 0;     // elements in use
    int32_t capacity = 0;  // elements the block holds
    int32_t growBy = 16;   // spare elements added on every growth

    Array() = default;
    explicit Array(int32_t initialCapacity, int32_t grow = 16)
        : capacity(initialCapacity), growBy(grow < 0 ? 16 : grow) {
        if (initialCapacity > 0) {
            data = static_cast<T*>(allocMemory(bytesFor(initialCapacity)));
        } else {
            capacity = initialCapacity < 0 ? 0 : initialCapacity;
        }
    }
    Array(const Array& other) : capacity(0), growBy(other.growBy) { copyElements(other); }
    Array(Array&& other) noexcept
        : data(std::exchange(other.data, nullptr)),
          count(std::exchange(other.count, 0)),
          capacity(std::exchange(other.capacity, 0)),
          growBy(other.growBy) {}
    ~Array() {
        destroyRange(0, count);
        count = 0;
        freeMemory(data);
    }

    // Self-assignment changes nothing. An empty source keeps the old block with count 0.
    Array& operator=(const Array& other) {
        if (this == &other) return *this;
        destroyRange(0, count);
        count = 0;
        if (other.count > 0) {
            freeMemory(data);
            data = nullptr;
            capacity = 0;
            copyElements(other);
        }
        growBy = other.growBy;
        return *this;
    }
    Array& operator=(Array&& other) noexcept {
        if (this != &other) {
            destroyRange(0, count);
            freeMemory(data);
            data = std::exchange(other.data, nullptr);
            count = std::exchange(other.count, 0);
            capacity = std::exchange(other.capacity, 0);
            growBy = other.growBy;
        }
        return *this;
    }

    // Appends one element; returns its index.
    int32_t add(const T& value) {
        if (capacity < count + 1) {
            // value may live in this array: copy it before the block moves.
            T copy(value);
            growTo(checkedSum(count, growBy, 1));
            new (data + count) T(std::move(copy));
        } else {
            new (data + count) T(value);
        }
        return count++;
    }

    // Makes room for n more elements; returns count, where the caller writes them and then
    // raises count itself.
    int32_t reserve(int32_t n) requires std::is_trivially_copyable_v<T> {
        if (capacity < checkedSum(count, n, 0)) growTo(checkedSum(count, n, growBy));
        return count;
    }

    // Appends copies of other's elements; returns the new count (0 when other is empty).
    // Afterwards capacity is recorded equal to count.
    int32_t appendAll(const Array& other) {
        if (other.count <= 0) return 0;
        const int32_t n = other.count;
        if (capacity < checkedSum(count, n, 0)) {
            if (this == &other) {
                Array copy(other);
                return appendAll(copy);
            }
            growTo(checkedSum(count, n, growBy));
        }
        for (int32_t i = 0; i < n; ++i) new (data + count + i) T(other.data[i]);
        count += n;
        capacity = count;
        return count;
    }

    // When value is present: -1, and with removeIfPresent it is removed (order kept).
    // Otherwise appends it and returns its index.
    int32_t addUnique(const T& value, bool removeIfPresent) {
        for (int32_t i = 0; i < count; ++i) {
            if (data[i] == value) {
                if (removeIfPresent) removeRange(i, 1);
                return -1;
            }
        }
        return add(value);
    }

    // Drops n elements from index; n < 0 or a range reaching the end drops everything from index.
    // An index at or beyond count changes nothing.
    void removeRange(int32_t index, int32_t n) {
        if (index < 0 || index >= count) return;
        if (n < 0 || static_cast<int64_t>(index) + n >= count) {
            destroyRange(index, count);
            count = index;
            return;
        }
        const int32_t behind = count - index - n;
        if constexpr (std::is_trivially_copyable_v<T>) {
            std::memmove(static_cast<void*>(data + index), data + index + n,
                         sizeof(T) * static_cast<size_t>(behind));
        } else {
            for (int32_t i = 0; i < behind; ++i) data[index + i] = std::move(data[index + n + i]);
            destroyRange(count - n, count);
        }
        count -= n;
    }

    // Destroys every element; the block stays.
    void clear() {
        destroyRange(0, count);
        count = 0;
    }

    T& operator[](int32_t i) { return data[i]; }
    const T& operator[](int32_t i) const { return data[i]; }
    int32_t size() const { return count; }
    bool empty() const { return count == 0; }
    T* begin() { return data; }
    T* end() { return data + count; }
    const T* begin() const { return data; }
    const T* end() const { return data + count; }

  private:
    static size_t bytesFor(int64_t n) { return sizeof(T) * static_cast<size_t>(n); }

    static int32_t checkedSum(int32_t a, int32_t b, int32_t c) {
        const int64_t sum = static_cast<int64_t>(a) + b + c;
        if (sum > INT32_MAX || static_cast<uint64_t>(sum) > SIZE_MAX / sizeof(T))
            throwError(errMemory);
        return static_cast<int32_t>(sum < 0 ? 0 : sum);
    }

    void growTo(int32_t newCapacity) {
        if constexpr (std::is_trivially_copyable_v<T>) {
            data = static_cast<T*>(reallocMemory(data, bytesFor(newCapacity)));
        } else {
            T* block = static_cast<T*>(allocMemory(bytesFor(newCapacity)));
            for (int32_t i = 0; i < count; ++i) {
                new (block + i) T(std::move(data[i]));
                data[i].~T();
            }
            freeMemory(data);
            data = block;
        }
        capacity = newCapacity;
    }

    // On an empty array: a block of exactly other's count with copies of its elements.
    void copyElements(const Array& other) {
        if (other.count <= 0) return;
        data = static_cast<T*>(allocMemory(bytesFor(other.count)));
        capacity = other.count;
        if constexpr (std::is_trivially_copyable_v<T>) {
            std::memcpy(static_cast<void*>(data), other.data, bytesFor(other.count));
            count = other.count;
        } else {
            for (; count < other.count; ++count) new (data + count) T(other.data[count]);
        }
    }

    void destroyRange(int32_t from, int32_t to) {
        if constexpr (!std::is_trivially_destructible_v<T>) {
            for (int32_t i = from; i < to; ++i) data[i].~T();
        }
    }
};

// Walks an array one element at a time, forward (step +1) or backward (step -1). The count is
// read at every valid(), so a loop that removes elements while it walks must walk backward.
template <typename T>
struct ArrayIterator {
    Array<T>* array = nullptr;  // not owned
    int32_t index = 0;
    int32_t step = 1;

    // A negative start means the end the walk begins at: count - 1 backward, 0 forward.
    void init(Array<T>& a, int32_t start, bool backward) {
        array = &a;
        step = backward ? -1 : 1;
        index = start >= 0 ? start : (backward ? a.count - 1 : 0);
    }
    bool valid() const { return step < 0 ? index >= 0 : index < array->count; }
    // The element at index; then moves on by step.
    T* next() {
        T* p = array->data + index;
        index += step;
        return p;
    }
};

}  // namespace JQ
