#pragma once
// Whether a bitmap already holds given tiles at a tile position, for callers that want to know
// whether a write would change anything. Positions are tile columns and rows; a position left
// of or above the bitmap, or more than one tile past its right or bottom edge, never matches.

#include "engine/bitmap/node/fbitmap.h"

namespace JQ {

class PixBlk16;
class TileList;

// The bitmap's channel tiles at the position equal tiles, tile by tile (PixBlk16::equals).
// Past the edge of a bounded bitmap its tiles count as uniform 0.
bool tilesEqualAt(FBitmap& bitmap, const TileList& tiles, IntPoint at);
// The bitmap's grey tile (readTile16) at the position equals tile.
bool tileEqualsAt(FBitmap& bitmap, const PixBlk16& tile, IntPoint at);

}  // namespace JQ
