#pragma once
// Bit test on packed bit rows (most significant bit first).

#include <cstdint>

namespace JQ {

inline constexpr uint8_t kBitMasks[8] = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01};

inline bool testBit(const uint8_t* bytes, int32_t i) {
    return (bytes[i >> 3] & kBitMasks[i & 7]) != 0;
}

}  // namespace JQ
