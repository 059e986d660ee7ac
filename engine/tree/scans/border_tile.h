#pragma once
// Which tiles of a node the selection outline must be drawn on.

#include "engine/bitmap/node/fbitmap.h"

namespace JQ {

// A tile that touches the node and may hold part of its outline: with anyTile every touching
// tile; otherwise mixed and partial tiles, and full tiles with a neighbour that is not full
// (or lies outside a bounded node). Tiles of value 0 never are.
bool isBorderTile(FBitmap& node, IntPoint origin, bool anyTile);

}  // namespace JQ
