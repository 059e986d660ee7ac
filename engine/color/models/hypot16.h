#pragma once
// Coarse vector length on the 0 .. 65535 scale, for the blend modes: components below 256
// contribute nothing.

#include <cstdint>

namespace JQ {

// |(a, b)| from a table of 8192 square roots; 65535 when the length reaches 1.
uint16_t hypot16(int32_t a, int32_t b);

}  // namespace JQ
