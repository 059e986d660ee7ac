#pragma once
// The 16-bit plane class that the plane factory and the archive reader create (kind code
// 7). Besides its type identity it adds the whole-tile store the shell's helpers use.

#include "engine/bitmap/planes/plane_nbit.h"

namespace JQ {

class FBitmap16Bit : public FBitmapNBit<PixBlk16, 16> {
  public:
    using FBitmapNBit<PixBlk16, 16>::FBitmapNBit;
    ~FBitmap16Bit() override;

    // Stores a 64 x 64 tile at tile position (tx, ty): the plane shares the tile's block and
    // takes its value and flags. A uniform super-tile of the tile's value stays as it is; a
    // position off the super-tile table is ignored.
    void setTile(int32_t tx, int32_t ty, const PixBlk16& tile);
};

}  // namespace JQ
