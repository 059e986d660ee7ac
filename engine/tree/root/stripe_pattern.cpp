/*
 * Builds the repeating diagonal ramp and blends a window of it into the display tiles through a
 * 1-bit mask.
 */
#include "engine/tree/root/stripe_pattern.h"

#include <algorithm>

#include "engine/bitmap/tiles/pix_blk1.h"
#include "engine/bitmap/tiles/pix_blk8.h"

namespace JQ {

void buildDiagonalStripePattern(std::span<uint8_t, kStripePatternBytes> out) {
    for (int32_t y = 0; y < 128; ++y) {
        for (int32_t x = 0; x < 64; ++x) {
            const int32_t m = (x + y) % 16;
            // Integer division: m = 6 gives 127, m = 11 gives 233, and 12 to 15 give the gap of
            // zeros.
            out[static_cast<size_t>(y * 64 + x)] = static_cast<uint8_t>(m < 12 ? m * 255 / 12 : 0);
        }
    }
}

namespace {

// Clamped to 0..255: d = 127 adds 254, d = 128 subtracts 2 and d = 233 subtracts 212.
uint8_t stripedSample(uint8_t p, uint8_t d) {
    if (d < 128) return static_cast<uint8_t>(std::min(255, p + 2 * d));
    return static_cast<uint8_t>(std::max(0, p - (2 * d - 254)));
}

}  // namespace

void drawStripesThroughMask(const uint8_t* window, std::span<PixBlk8, 3> displayTiles,
                            const PixBlk1& mask) {
    // An empty uniform mask returns before any tile is opened for writing or marked dirty.
    if (!mask.hasBits() && mask.value == 0) return;
    for (PixBlk8& tile : displayTiles) {
        uint8_t* samples = tile.writableData();
        for (int32_t y = 0; y < kTileSide; ++y) {
            for (int32_t x = 0; x < kTileSide; ++x) {
                if (mask.getPixel(x, y) == 0) continue;
                const int32_t i = y * kTileSide + x;
                samples[i] = stripedSample(samples[i], window[i]);
            }
        }
        tile.dirty = 1;
    }
}

}  // namespace JQ
