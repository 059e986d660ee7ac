#pragma once
// The zoomed-out reductions of 8-bit document tiles into one 64 x 64 output tile. Sources are a
// mosaic of whole tiles given row by row (columns x rows); every reduction answers a uniform
// tile when all its sources are uniform with one value.

#include <cstdint>
#include <span>

#include "engine/bitmap/tiles/pix_blk8.h"

namespace JQ {

// Factors reducePowerOfTwo handles; every other integer factor decimates.
bool isPowerOfTwoFactor(int32_t n);

// Output (x, y) is mosaic sample (n x, n y) of the n x n tiles.
void reduceByDecimation(int32_t n, std::span<const PixBlk8> sources, PixBlk8& out);

// Each n x n block gives the mean of four taps half a block apart. With coverage tiles (one per
// source), taps of coverage 0 are left out and a block without a covered tap gives 0; the area
// of a source whose coverage is uniform 0 is 0 as well, so no earlier content shows there.
void reducePowerOfTwo(int32_t n, std::span<const PixBlk8> sources,
                      std::span<const PixBlk8> coverage, PixBlk8& out);

// A mosaic sampled with a 16.16 step from a 16.16 start inside its top-left tile.
struct MosaicWalk {
    int64_t startX = 0;
    int64_t startY = 0;
    int64_t step = 0x10000;
    int32_t columns = 1;
    int32_t rows = 1;
};

// The sample under each output position.
void resampleNearest(const MosaicWalk& walk, std::span<const PixBlk8> sources, PixBlk8& out);
// 255 where any sample of the output pixel's box is not 0, else 0: thin masks stay visible.
void reduceAnyCovered(const MosaicWalk& walk, std::span<const PixBlk8> sources, PixBlk8& out);

}  // namespace JQ
