#pragma once
// Outline bits of a node's coverage: the selection outline the display draws.

#include <cstdint>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/tiles/pix_blk1.h"

namespace JQ {

// out gets a bit wherever the tile's coverage (samples or, with ownOpacity, the node's own
// opacity, clipped to its bounds, at least threshold) is set next to a clear pixel above,
// below, left or right; neighbours across the tile's edges come from the adjacent tiles.
void readCoverageBits(FBitmap& node, PixBlk1& out, IntPoint origin, bool ownOpacity,
                      uint16_t threshold);

}  // namespace JQ
