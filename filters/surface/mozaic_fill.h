#pragma once
// The flat runs every mosaic cell writes.

#include <cstdint>
#include <cstring>

// n samples of v from at, four at a time.
inline void mozFill(uint16_t* at, int32_t n, uint16_t v) {
    const uint64_t four = uint64_t{v} * 0x0001000100010001u;
    int32_t k = 0;
    for (; k + 4 <= n; k += 4) std::memcpy(at + k, &four, sizeof four);
    for (; k < n; ++k) at[k] = v;
}
