#pragma once
// The coverage of a selection: the product of the visible selection channels (entries may be
// null; hidden ones take no part), read by 64 x 64 tile or by rectangle in the channels'
// coordinates.

#include <cstdint>

#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/value_grid.h"
#include "engine/tree/ops/selection_bounds.h"

namespace JQ {

// The product at the tile whose top-left sample is origin. A visible channel that does not
// reach the tile makes it uniform 0; no visible channel leaves it uniform 0xFFFF.
void readCoverageProduct(PixBlk16& out, ChannelList channels, IntPoint origin);

// The product over width x height samples at point into grid (resized to that). Unlike the
// tile form, a channel that does not reach part of the rectangle counts as full coverage there.
void readRectCoverageProduct(ValueGrid& grid, ChannelList channels, IntPoint point, int32_t width,
                             int32_t height);

}  // namespace JQ
