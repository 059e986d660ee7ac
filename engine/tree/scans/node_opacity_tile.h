#pragma once
// Opacity of a childless node at a tile, as the scans and the pattern repetition read it.
// TODO: give way to the tree's per-tile opacity operation once it exists.

#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/tiles/pix_blk16.h"

namespace JQ {

// The node's own opacity: a kind's own opacity, else a visible opacity plane's samples (out
// stays as given where the plane does not reach), else the node's default value. Returns
// whether out was set.
bool readOwnOpacityTile(FBitmap& node, PixBlk16& out, IntPoint origin);

// Own opacity, visible mask, extent and layer opacity combined.
void readPlainOpacityTile(FBitmap& node, PixBlk16& out, IntPoint origin);

// 0xFFFF over the part of the tile inside a bounded node's extent, 0 elsewhere.
void readExtentTile(FBitmap& node, PixBlk16& out, IntPoint origin);

}  // namespace JQ
