// The whole-tile store of the 1-bit plane.

#include "engine/bitmap/planes/fbitmap1.h"
#include "engine/bitmap/planes/whole_tile_store.h"

namespace JQ {

void FBitmap1Bit::putTile(int32_t tx, int32_t ty, const PixBlk1& tile) {
    storeWholeTile(*this, tx, ty, tile);
}

}  // namespace JQ
