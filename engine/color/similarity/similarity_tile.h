#pragma once
// A mask of how close the colours of two images are, one 64 x 64 tile at a time.

#include <cstddef>
#include <span>

#include "engine/bitmap/tiles/pix_blk16.h"

namespace JQ {

// Each of the first byteCount / 2 samples of `out` becomes colourSimilarity of the pixel's
// channel values in colourA and colourB (one tile per channel, the same count). All-uniform
// inputs give a uniform output computed once; a block whose samples all came out equal becomes
// uniform. The output ends with its changed mark cleared.
void similarityTile(size_t byteCount, PixBlk16& out, std::span<const PixBlk16* const> colourA,
                    std::span<const PixBlk16* const> colourB, bool compare, bool matchMin,
                    bool matchMax);

}  // namespace JQ
