#pragma once
// Opacity of a node at a 64 x 64 tile, built from the parts the flags name (FBitmap::OpacityFlags):
// the own opacity (opacity plane, or a generated kind's own), the children's union, the mask,
// the node's extent and the layer opacity. Free functions because the tree code answers them.

#include <cstdint>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/tiles/pix_blk16.h"

namespace JQ {

// out receives the opacity; parts that are not asked for leave out as given when nothing else
// sets it. An empty (uniform 0) result is returned as soon as it is known.
void readOpequeTile(FBitmap& node, PixBlk16& out, IntPoint origin, int32_t flags);

}  // namespace JQ
