// Archive forms of the 16-bit tile: the tile record and the joining of quarter records.

#include <algorithm>
#include <cstring>

#include "engine/bitmap/arc_base.h"
#include "engine/bitmap/pix_blk16.h"
#include "engine/bitmap/tile_codec16.h"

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
    if (!hasBlock()) throwError(errNoTileBuffer);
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

void PixBlk16::setFromQuarters(const uint16_t* const quarters[4], const uint16_t values[4]) {
    release();
    dirty = 1;
    value = 0;
    depth = 16;
    takeBlock();
    if (!hasBlock()) throwError(errNoTileBuffer);
    constexpr int kHalf = kTileSide / 2;
    for (int q = 0; q < 4; ++q) {
        uint16_t* to = data + (q / 2) * kHalf * kTileSide + (q % 2) * kHalf;
        for (int y = 0; y < kHalf; ++y, to += kTileSide) {
            if (quarters[q] != nullptr)
                std::memcpy(to, quarters[q] + y * kHalf, kHalf * sizeof(uint16_t));
            else
                std::fill_n(to, kHalf, values[q]);
        }
    }
}

}  // namespace JQ
