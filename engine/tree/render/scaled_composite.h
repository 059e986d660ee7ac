#pragma once
// The zoomed-out composite of a node and its visible subtree at one screen tile: the same rules
// as readCompositeTiles, on 16.16 document positions, with every source tile read in 8 bits and
// reduced by the sampler. Not reentrant (the sampler's tables are shared).

#include <cstdint>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/tile_list.h"
#include "engine/tree/render/scaled_geometry.h"

namespace JQ {

// A bounded node the screen tile misses answers an empty coverage and leaves tiles as they were.
void readCompositeTilesScaled(FBitmap& node, TileList& tiles, PixBlk16& coverage, ScaledPoint p,
                              int32_t count, float scale);

// The node's zoomed-out opacity from the parts the flags name (FBitmap::OpacityFlags).
void readOpequeTileScaled(FBitmap& node, PixBlk16& coverage, ScaledPoint p, int32_t flags,
                          int32_t count, float scale);

// One node's own channel tiles and coverage, zoomed out; channels stay 0 where nothing covers.
void readNodeTilesScaled(FBitmap& node, ScaledPoint p, TileList& tiles, PixBlk16& coverage,
                         int32_t count, float scale);

}  // namespace JQ
