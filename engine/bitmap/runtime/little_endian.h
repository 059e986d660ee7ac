/*
 * Builds 16- and 32-bit integers from single bytes, and splits them again, by shifting, so the
 * result depends neither on the machine's byte order nor on the pointer's alignment. The caller
 * vouches for the 2 or 4 bytes touched.
 */
#pragma once
// Little-endian loads and stores of the stored layouts: archives, records and data files.

#include <cstdint>

namespace JQ {

inline uint16_t loadLE16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
// Each byte is widened to unsigned before its shift, since a top byte of 0x80 or more shifted by
// 24 would not fit a signed int.
inline uint32_t loadLE32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline void storeLE16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void storeLE32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

inline int32_t loadLEInt32(const uint8_t* p) {
    return static_cast<int32_t>(loadLE32(p));
}
inline void storeLEInt32(uint8_t* p, int32_t v) {
    storeLE32(p, static_cast<uint32_t>(v));
}

}  // namespace JQ
