#pragma once
// Quarter turns and mirrors of one 64 x 64 tile written straight into a fresh block, so the
// source's block (usually shared with its plane) is not copied first. A uniform tile stays so.

#include "engine/bitmap/tiles/pix_blk16.h"

namespace JQ {

// Where a half turn's fresh block is written: through the cache (a tile read again soon, as by
// an in-place mirror), or past it (a tile for a new bitmap, written in bulk).
enum class TurnStores { Cached, PastCache };

// One turn maps sample (i, j) to (63 - j, i); turns are taken modulo 4. The samples are the same
// either way the stores go.
void turnTile(PixBlk16& tile, int turns, TurnStores stores = TurnStores::Cached);
// leftRight: (i, j) to (63 - i, j); otherwise (i, j) to (i, 63 - j).
void mirrorTile(PixBlk16& tile, bool leftRight);

}  // namespace JQ
