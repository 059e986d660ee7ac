#pragma once
// Bit test on packed bit rows (most significant bit first), and the overlap of shifted tile
// copies.

#include <algorithm>
#include <cstdint>

namespace JQ {

inline constexpr uint8_t kBitMasks[8] = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01};

inline bool testBit(const uint8_t* bytes, int32_t i) {
    return (bytes[i >> 3] & kBitMasks[i & 7]) != 0;
}

// True when a shift of (dx, dy) leaves some overlap between two 64 x 64 tiles.
inline bool shiftWithinTile(int dx, int dy) {
    return dx >= -63 && dx <= 63 && dy >= -63 && dy <= 63;
}

// The overlap of a shifted copy: destination (x, y) reads source (x + dx, y + dy).
struct TileOverlap {
    int x0, x1, y0, y1;  // destination columns and rows, inclusive
    TileOverlap(int dx, int dy)
        : x0(std::max(0, -dx)),
          x1(std::min(63, 63 - dx)),
          y0(std::max(0, -dy)),
          y1(std::min(63, 63 - dy)) {}
    int width() const { return x1 - x0 + 1; }
};

}  // namespace JQ
