// Archive forms of the 8-bit tile: the tile record and the joining of quarter records.

#include <cstring>

#include "engine/bitmap/arc_base.h"
#include "engine/bitmap/pix_blk8.h"
#include "engine/bitmap/tile_codec8.h"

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
    if (!hasBlock()) throwError(errNoTileBuffer);
    try {
        readTileBody8(arc, head.form, data);
    } catch (...) {
        // A tile that failed to load keeps no half-written samples.
        release();
        throw;
    }
}

void PixBlk8::setFromQuarters(const uint8_t* const quarters[4], const uint16_t values[4]) {
    release();
    value = 0;
    dirty = 1;
    depth = 8;
    takeBlock();
    if (!hasBlock()) throwError(errNoTileBuffer);
    constexpr int kHalf = kTileSide / 2;
    for (int q = 0; q < 4; ++q) {
        uint8_t* to = data + (q / 2) * kHalf * kTileSide + (q % 2) * kHalf;
        for (int y = 0; y < kHalf; ++y, to += kTileSide) {
            if (quarters[q] != nullptr)
                std::memcpy(to, quarters[q] + y * kHalf, kHalf);
            else
                std::memset(to, values[q] >> 8, kHalf);
        }
    }
}

}  // namespace JQ
