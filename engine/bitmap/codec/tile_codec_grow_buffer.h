#pragma once
// Growable byte buffer into which the tile encoders append their output. It starts with
// room for 8192 bytes; a full buffer grows to the needed length plus a step of 256. Its memory
// comes from the allocator without the reserve: packing idle tiles must never spend the reserve
// or raise the low-memory warnings that belong to the user's own work.

#include <cstdint>
#include <span>

namespace JQ {

class GrowBuffer {
  public:
    static constexpr int32_t kInitialCapacity = 8192;
    static constexpr int32_t kGrowthStep = 256;

    explicit GrowBuffer(int32_t capacity = kInitialCapacity, int32_t step = kGrowthStep);
    GrowBuffer(const GrowBuffer&) = delete;
    GrowBuffer& operator=(const GrowBuffer&) = delete;
    ~GrowBuffer();

    // Makes room for n more bytes.
    void reserve(int32_t n);
    // Appends n bytes (a null source only reserves and counts them); returns their offset.
    int32_t append(const void* source, int32_t n);
    void appendByte(uint8_t b);
    void appendShort(uint16_t v);  // little-endian
    void clear() { length_ = 0; }

    uint8_t* data() { return data_; }
    const uint8_t* data() const { return data_; }
    int32_t length() const { return length_; }
    int32_t capacity() const { return capacity_; }
    std::span<const uint8_t> bytes() const { return {data_, static_cast<size_t>(length_)}; }

  private:
    uint8_t* data_ = nullptr;
    int32_t length_ = 0;
    int32_t capacity_ = 0;
    int32_t step_ = kGrowthStep;
};

}  // namespace JQ
