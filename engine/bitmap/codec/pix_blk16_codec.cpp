// Archive forms of the 16-bit tile: the tile record.

#include "engine/bitmap/runtime/arc_base.h"
#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/codec/tile_codec16.h"

namespace JQ {

void PixBlk16::write(ARCBase& arc, int level) const {
    writeTileRecord16(arc, hasBlock() ? data : nullptr, value, dirty, depth, level);
}

void PixBlk16::read(ARCBase& arc) {
    release();
    TileRecordHead head = readTileHead(arc);
    value = head.value;
    dirty = head.dirty;  // the depth is the tile's own, whatever the record says
    if (head.form == tile_form::kNone) {
        arc.skip(3);
        return;
    }
    takeBlock();
    bool hasSamples = false;
    try {
        hasSamples = readTileBody16(arc, head, data);
    } catch (...) {
        // A tile that failed to load keeps no half-written samples.
        release();
        throw;
    }
    value = head.value;
    dirty = head.dirty;
    if (!hasSamples) release();
}

}  // namespace JQ
