// Conversion of a single-plane bitmap to another depth: every 64 x 64 square is read as a
// 16-bit tile and written into a new plane of the wanted depth, whose own tile write narrows
// (8 bits: high byte; 1 bit: threshold at 0x8000).

#include "engine/bitmap/node/fbitmap_undo_base.h"
#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/planes/plane_nbit.h"

namespace JQ {

template <class Tile, int N>
FBitmap* FBitmapNBit<Tile, N>::convert(FBitmap* /*context*/, int32_t /*model*/, int32_t bits,
                                       bool /*withOpeque*/, bool /*withMask*/,
                                       bool /*withChildren*/, bool /*withEditList*/) {
    if (bits != 1 && bits != 8 && bits != 16) bits = N;
    FBitmap* target = createPlane(width, height, tag, bits, this);
    if (!target) return nullptr;
    PixBlk16 scratch;
    const int32_t cols = (width + 63) / 64, rows = (height + 63) / 64;
    for (int32_t ty = 0; ty < rows; ++ty) {
        for (int32_t tx = 0; tx < cols; ++tx) {
            const IntPoint o{tx * 64, ty * 64};
            syncStroke();
            readTile16(scratch, o);
            if (!target->visible || !target->editable || !target->tileIntersects(o)) continue;
            const BoundRect r = tileRect(o);
            target->touchRect(r);
            target->writeTile(scratch, o, false);
            target->invalidate(r, true);
        }
    }
    return target;
}

template class FBitmapNBit<PixBlk16, 16>;
template class FBitmapNBit<PixBlk8, 8>;
template class FBitmapNBit<PixBlk1, 1>;

}  // namespace JQ
