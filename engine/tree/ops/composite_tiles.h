#pragma once
// The composite of a node and its visible subtree at one 64 x 64 tile: channel tiles in the
// node's channel format plus an opacity tile. The primitive behind display, flattening, colour
// picking, merging and every transfer. On the 64-pixel grid the node's render cache keeps the
// composites of runs of elements, so a change in one layer recomposites only around it.

#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/tile_list.h"

namespace JQ {

// A bounded node the tile misses answers an empty opacity and leaves out as it was.
void readCompositeTiles(FBitmap& node, TileList& out, PixBlk16& opacity, IntPoint origin);

// Blends one layer's composite (tiles in tilesFormat, coverage cover) onto the composite so far
// (o, m) in the node's format, by the layer's compose mode.
void blendLayerOnto(TileList& o, PixBlk16& m, const FColorList& format, const TileList& tiles,
                    const FColorList& tilesFormat, const PixBlk16& cover, int32_t mode);

// channelColors rebuilt when stale.
void refreshChannelColors(FBitmap& node);

// out becomes one empty tile per channel of the node.
void emptyChannelTiles(FBitmap& node, TileList& out);

}  // namespace JQ
