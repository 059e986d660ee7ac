// The whole-tile store of the 16-bit plane.

#include "engine/bitmap/planes/fbitmap16.h"

namespace JQ {

void FBitmap16Bit::setTile(int32_t tx, int32_t ty, const PixBlk16& tile) {
    if (tx < 0 || ty < 0 || tx >= tileCols() || ty >= tileRows()) return;
    Super& super = superOfTile(tx, ty);
    if (super.isUniform() && tile.data == nullptr && tile.value == super.value()) return;
    super.touch();
    super.expand();
    const int index = (tx & 3) + 4 * (ty & 3);
    // A packed copy would shadow the new tile on the next access.
    if (super.packed) super.packed[index].clear();
    super.tiles[index] = tile;
    super.flags |= SuperTileBase::kChanged;
}

}  // namespace JQ
