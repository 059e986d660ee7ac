/*
 * Each append goes through reserve, which may move the block, so a pointer from data() holds only
 * until the next append, while offsets stay good.
 */
#include "engine/bitmap/codec/tile_codec_grow_buffer.h"

#include <cstring>

#include "engine/bitmap/runtime/jq_allocator.h"

namespace JQ {

GrowBuffer::GrowBuffer(int32_t capacity, int32_t step)
    : data_(static_cast<uint8_t*>(allocMemoryNoReserve(static_cast<size_t>(capacity)))),
      capacity_(capacity),
      step_(step) {}

GrowBuffer::~GrowBuffer() {
    freeMemory(data_);
}

void GrowBuffer::reserve(int32_t n) {
    if (capacity_ >= length_ + n) return;
    // At length 8190 of 8192, asking for 10 gives 8190 + 10 + 256 = 8456, leaving 256 spare bytes
    // after that append.
    const int32_t capacity = length_ + n + step_;
    data_ = static_cast<uint8_t*>(reallocMemoryNoReserve(data_, static_cast<size_t>(capacity)));
    capacity_ = capacity;
}

int32_t GrowBuffer::append(const void* source, int32_t n) {
    reserve(n);
    const int32_t at = length_;
    // With a null source the counted bytes keep whatever the memory held.
    if (source != nullptr && n > 0) std::memcpy(data_ + at, source, static_cast<size_t>(n));
    length_ += n;
    return at;
}

void GrowBuffer::appendByte(uint8_t b) {
    reserve(1);
    data_[length_++] = b;
}

void GrowBuffer::appendShort(uint16_t v) {
    reserve(2);
    data_[length_++] = static_cast<uint8_t>(v);
    data_[length_++] = static_cast<uint8_t>(v >> 8);
}

}  // namespace JQ
