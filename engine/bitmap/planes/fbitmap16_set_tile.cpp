// The whole-tile store of the 16-bit plane.

#include "engine/bitmap/planes/fbitmap16.h"
#include "engine/bitmap/planes/whole_tile_store.h"

namespace JQ {

void FBitmap16Bit::setTile(int32_t tx, int32_t ty, const PixBlk16& tile) {
    storeWholeTile(*this, tx, ty, tile);
}

}  // namespace JQ
