#pragma once
// Raw buffers aligned to 32 bytes for the row kernels: a block of size units + 32 bytes from
// allocBuffer (no reserve), the usable area starting at the block rounded up to 32 bytes.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include "engine/bitmap/runtime/jq_allocator.h"
#include "engine/bitmap/runtime/jq_err.h"

namespace JQ {

inline void* alignUp32(void* p) {
    return alignTo32(p);
}

// size counts units of Unit: bytes, 16-bit samples or 32-bit words.
template <typename Unit>
class AlignedBlock {
  public:
    void* raw = nullptr;      // the block as allocated
    Unit* aligned = nullptr;  // raw rounded up to 32 bytes
    int32_t size = 0;         // usable units

    AlignedBlock() = default;
    explicit AlignedBlock(int32_t n) { allocate(n); }
    AlignedBlock(const AlignedBlock& other) { *this = other; }
    AlignedBlock(AlignedBlock&& other) noexcept
        : raw(std::exchange(other.raw, nullptr)),
          aligned(std::exchange(other.aligned, nullptr)),
          size(std::exchange(other.size, 0)) {}
    ~AlignedBlock() { freeMemory(raw); }

    // Copies other's usable area into a block of its size.
    AlignedBlock& operator=(const AlignedBlock& other) {
        if (this == &other) return *this;
        allocate(other.size);
        if (other.aligned) std::memcpy(aligned, other.aligned, bytes());
        return *this;
    }
    AlignedBlock& operator=(AlignedBlock&& other) noexcept {
        if (this != &other) {
            freeMemory(raw);
            raw = std::exchange(other.raw, nullptr);
            aligned = std::exchange(other.aligned, nullptr);
            size = std::exchange(other.size, 0);
        }
        return *this;
    }

    // A fresh block for n units (the old contents are not kept).
    void allocate(int32_t n) {
        freeMemory(raw);
        raw = nullptr;
        aligned = nullptr;
        size = 0;
        if (static_cast<size_t>(n < 0 ? 0 : n) > (SIZE_MAX - 32) / sizeof(Unit))
            throwError(errMemory);
        size = n < 0 ? 0 : n;
        raw = allocBuffer(bytes() + 32);
        aligned = static_cast<Unit*>(alignUp32(raw));
    }
    void alloc(int32_t n) requires(!std::is_same_v<Unit, uint8_t>) { allocate(n); }
    // Nothing when n is the current size (contents kept); otherwise allocate.
    void resize(int32_t n) {
        if (n != size || raw == nullptr) allocate(n);
    }
    // Copies size units from source; nothing without a block.
    void copyFrom(const void* source) {
        if (aligned) std::memcpy(aligned, source, bytes());
    }

    Unit* data() { return aligned; }
    const Unit* data() const { return aligned; }
    size_t bytes() const { return static_cast<size_t>(size) * sizeof(Unit); }
};

// Bytes; alloc takes a count of 32-bit words for the word kernels (size then counts the
// 4 * count bytes, so that copies and assignment stay whole).
class AlignedBuffer : public AlignedBlock<uint8_t> {
  public:
    using AlignedBlock::AlignedBlock;
    void alloc(int32_t words) {
        if (words > INT32_MAX / 4) throwError(errMemory);
        allocate(words * 4);
    }
};
using RowBuffer16 = AlignedBlock<uint16_t>;
using RowBuffer32 = AlignedBlock<uint32_t>;

// One tile or one row of scratch: up to 4096 bytes inline, more from the heap.
class ScratchBuffer {
  public:
    static constexpr int32_t kInlineBytes = 4096;

    alignas(8) uint8_t inlineStorage[kInlineBytes + 32];
    uint8_t* inlineAligned;
    uint8_t* current;         // the usable area
    void* heapRaw = nullptr;  // heap block of size + 32 bytes, or null
    uint8_t* heapAligned = nullptr;
    int32_t size = 0;

    ScratchBuffer()
        : inlineAligned(static_cast<uint8_t*>(alignUp32(inlineStorage))), current(inlineAligned) {}
    ~ScratchBuffer() { freeMemory(heapRaw); }
    ScratchBuffer(const ScratchBuffer&) = delete;
    ScratchBuffer& operator=(const ScratchBuffer&) = delete;

    // Makes size bytes usable at current.
    uint8_t* reserve(int32_t bytes) {
        freeMemory(heapRaw);
        heapRaw = nullptr;
        heapAligned = nullptr;
        size = bytes;
        inlineAligned = static_cast<uint8_t*>(alignUp32(inlineStorage));
        if (bytes <= kInlineBytes) {
            current = inlineAligned;
        } else {
            heapRaw = allocBuffer(static_cast<size_t>(bytes) + 32);
            heapAligned = static_cast<uint8_t*>(alignUp32(heapRaw));
            current = heapAligned;
        }
        return current;
    }
};

}  // namespace JQ
