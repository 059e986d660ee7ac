#include "engine/bitmap/codec/tile_codec_grow_buffer.h"

#include <cstring>

namespace JQ {

GrowBuffer::GrowBuffer(int32_t capacity, int32_t step)
    : data_(std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(capacity))),
      capacity_(capacity),
      step_(step) {}

void GrowBuffer::reserve(int32_t n) {
    if (capacity_ >= length_ + n) return;
    const int32_t capacity = length_ + n + step_;
    auto grown = std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(capacity));
    if (length_ > 0) std::memcpy(grown.get(), data_.get(), static_cast<size_t>(length_));
    data_ = std::move(grown);
    capacity_ = capacity;
}

int32_t GrowBuffer::append(const void* source, int32_t n) {
    reserve(n);
    const int32_t at = length_;
    if (source != nullptr && n > 0) std::memcpy(data_.get() + at, source, static_cast<size_t>(n));
    length_ += n;
    return at;
}

void GrowBuffer::appendByte(uint8_t b) {
    reserve(1);
    data_[static_cast<size_t>(length_++)] = b;
}

void GrowBuffer::appendShort(uint16_t v) {
    reserve(2);
    data_[static_cast<size_t>(length_++)] = static_cast<uint8_t>(v);
    data_[static_cast<size_t>(length_++)] = static_cast<uint8_t>(v >> 8);
}

}  // namespace JQ
