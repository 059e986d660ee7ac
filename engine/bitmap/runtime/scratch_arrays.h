#pragma once
// Scratch arrays of 16- or 32-bit values with inline room for N values, 32-byte aligned; a
// larger request takes a heap block (2 or 4 bytes a value + 32) freed with the array.

#include <cstddef>
#include <cstdint>

#include "engine/bitmap/runtime/jq_allocator.h"
#include "engine/bitmap/runtime/jq_err.h"

namespace JQ {

template <typename T, int32_t N>
class AlignedScratch {
  public:
    AlignedScratch() = default;
    explicit AlignedScratch(int32_t n) { resize(n); }
    ~AlignedScratch() { freeMemory(heapRaw_); }
    AlignedScratch(const AlignedScratch&) = delete;
    AlignedScratch& operator=(const AlignedScratch&) = delete;

    // Room for count values at data(); earlier contents are not kept.
    void resize(int32_t n) {
        count_ = n < 0 ? 0 : n;
        inline_ = align(inlineRoom_);
        if (count_ <= N) {
            data_ = inline_;
            return;
        }
        if (static_cast<size_t>(count_) > (SIZE_MAX - 32) / sizeof(T)) throwError(errMemory);
        freeMemory(heapRaw_);
        heapRaw_ = nullptr;
        heapBytes_ = sizeof(T) * static_cast<size_t>(count_) + 32;
        heapRaw_ = allocBuffer(heapBytes_);
        heap_ = align(heapRaw_);
        data_ = heap_;
    }

    T* data() { return data_; }
    const T* data() const { return data_; }
    int32_t size() const { return count_; }
    T& operator[](int32_t i) { return data_[i]; }
    bool onHeap() const { return data_ != nullptr && data_ == heap_; }
    size_t heapBytes() const { return heapRaw_ ? heapBytes_ : 0; }

  private:
    static T* align(void* p) { return alignTo32<T>(p); }
    unsigned char inlineRoom_[sizeof(T) * N + 32];
    T* inline_ = nullptr;
    T* data_ = nullptr;
    void* heapRaw_ = nullptr;
    T* heap_ = nullptr;
    size_t heapBytes_ = 0;
    int32_t count_ = 0;
};

template <int32_t N>
using AlignedWordBuffer = AlignedScratch<uint16_t, N>;
template <int32_t N>
using AlignedDwordBuffer = AlignedScratch<uint32_t, N>;

// Room for n 16-bit samples for the tile operations: 16384 inline.
class SampleBuffer16 : public AlignedScratch<uint16_t, 16384> {
  public:
    uint16_t* reserve(int32_t n) {
        resize(n);
        return data();
    }
};

}  // namespace JQ
