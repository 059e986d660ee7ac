/*
 * Decodes the big-endian integers and signed 16.16 fixed-point numbers found in profiles, and
 * packs a four-character literal the way u32At packs bytes, so a signature read from a file
 * compares directly with signature("mntr").
 */
#pragma once
// Big-endian fields of ICC profiles.

#include <cstdint>

namespace JQ::icc {

inline uint16_t u16At(const uint8_t* p) {
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}
inline uint32_t u32At(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
// The signed cast comes before the division, so 0xFFFF8000 reads as -0.5.
inline double s15Fixed16At(const uint8_t* p) {
    return static_cast<int32_t>(u32At(p)) / 65536.0;
}
constexpr uint32_t signature(const char (&s)[5]) {
    return (uint32_t(uint8_t(s[0])) << 24) | (uint32_t(uint8_t(s[1])) << 16) |
           (uint32_t(uint8_t(s[2])) << 8) | uint32_t(uint8_t(s[3]));
}

}  // namespace JQ::icc
