#pragma once
// Storing one whole 64 x 64 tile at a tile position of a plane, shared by the planes' tile stores.

#include <cstdint>

#include "engine/bitmap/planes/plane_nbit.h"

namespace JQ {

// The tile is assigned (its type's copy rules) into its place in the super-tile. A uniform
// super-tile of the tile's uniform value stays as it is, changed flag included; a position off
// the super-tile table is ignored.
template <class Tile, int N>
void storeWholeTile(FBitmapNBit<Tile, N>& plane, int32_t tx, int32_t ty, const Tile& tile) {
    if (tx < 0 || ty < 0 || tx >= plane.tileCols() || ty >= plane.tileRows()) return;
    auto& super = plane.superOfTile(tx, ty);
    if (super.isUniform() && !TileTraits<Tile>::hasMemory(tile) && tile.value == super.value())
        return;
    super.touch();
    super.expand();
    const int index = (tx & 3) + 4 * (ty & 3);
    // A packed copy would shadow the new tile on the next access.
    if (super.packed) super.packed[index].clear();
    super.tiles[index] = tile;
    super.flags |= SuperTileBase::kChanged;
}

}  // namespace JQ
