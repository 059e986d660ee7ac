#pragma once
// Signed 32-bit little-endian fields of the information blocks the native streams carry.

#include <cstdint>
#include <span>

#include "engine/bitmap/runtime/arc_base.h"

inline void storeBlockInt(std::span<uint8_t> block, size_t at, int32_t v) {
    JQ::storeLE32(block.data() + at, static_cast<uint32_t>(v));
}
inline int32_t loadBlockInt(std::span<const uint8_t> block, size_t at) {
    return static_cast<int32_t>(JQ::loadLE32(block.data() + at));
}
