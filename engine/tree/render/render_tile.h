#pragma once
// The composite of a node's visible subtree at one screen tile, at any zoom-out, as red, green
// and blue 16-bit tiles and the composite's coverage: what the views, the clipboard, the icons
// and printing draw.

#include <cstdint>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/tile_list.h"

namespace JQ {

// screen is the tile's top-left screen pixel; count 1 is 100 %, count n one screen pixel per
// n x n document pixels, count 0 zooms by scale. A single plane shares its tile's block among
// the three outputs; a plane that answers no single tile leaves them as they were.
void renderTile(FBitmap& node, RgbTiles& out, PixBlk16& coverage, IntPoint screen, int32_t count,
                float scale);

}  // namespace JQ
