// Archive forms of the 8-bit tile: the tile record.

#include "engine/bitmap/runtime/arc_base.h"
#include "engine/bitmap/tiles/pix_blk8.h"
#include "engine/bitmap/codec/tile_codec8.h"

namespace JQ {

void PixBlk8::write(ARCBase& arc, int level) const {
    writeTileRecord8(arc, hasBlock() ? data : nullptr, value, dirty, depth, level);
}

void PixBlk8::read(ARCBase& arc) {
    release();
    const TileRecordHead head = readTileHead(arc);
    // The uniform word always holds the byte in both halves; the depth is the tile's own.
    value = static_cast<uint16_t>((head.value >> 8) * 257);
    dirty = head.dirty;
    if (head.form == tile_form::kNone) {
        arc.skip(3);
        return;
    }
    takeBlock();
    try {
        readTileBody8(arc, head.form, data);
    } catch (...) {
        // A tile that failed to load keeps no half-written samples.
        release();
        throw;
    }
}

}  // namespace JQ
