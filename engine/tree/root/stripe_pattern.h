#pragma once
// The diagonal stripes with which views draw animated selection and edit-list outlines. The
// pattern is 128 rows of 64 bytes; a view reads a 64 x 64 window of it starting a few bytes in,
// and moving the start by one byte a step makes the dashes crawl.

#include <cstdint>
#include <span>

namespace JQ {

class PixBlk1;
class PixBlk8;

inline constexpr int32_t kStripePatternBytes = 8192;

// Byte at column x, row y: with m = (x + y) mod 16, m * 255 / 12 for m < 12, else 0.
void buildDiagonalStripePattern(std::span<uint8_t, kStripePatternBytes> out);

// Lightens (window byte below 128) or darkens (128 and above) the three display tiles where the
// mask bit is set; a zero byte leaves the pixel. window holds 4096 bytes, row-major.
void drawStripesThroughMask(const uint8_t* window, std::span<PixBlk8, 3> displayTiles,
                            const PixBlk1& mask);

}  // namespace JQ
