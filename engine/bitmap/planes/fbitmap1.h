#pragma once
// The 1-bit plane class that the plane factory and the archive reader create (kind code
// 5). Besides its type identity it adds the whole-tile store the mask builders use.

#include "engine/bitmap/planes/plane_nbit.h"

namespace JQ {

class FBitmap1Bit : public FBitmapNBit<PixBlk1, 1> {
  public:
    using FBitmapNBit<PixBlk1, 1>::FBitmapNBit;
    ~FBitmap1Bit() override;

    // Stores a copy of a 64 x 64 bit tile at tile position (tx, ty), flags included. A uniform
    // super-tile of the tile's uniform value stays as it is; a position off the super-tile
    // table is ignored.
    void putTile(int32_t tx, int32_t ty, const PixBlk1& tile);
};

}  // namespace JQ
