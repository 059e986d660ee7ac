/*
 * Answers what the selection channels and floating selections contribute to one square of a
 * document, given in root coordinates. Each member list is walked in order, null and hidden
 * entries are skipped, and the square is moved into the member's own coordinates before its tiles
 * are read. Nothing is cached, so each call reflects the root as it stands.
 */
#include "engine/display/zoom/coverage_root.h"

#include "engine/bitmap/tiles/pix_blk1.h"
#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/tree/root/fbitmap_root.h"
#include "engine/tree/scans/border_tile.h"
#include "engine/tree/scans/coverage_bits.h"

namespace JQ {

namespace {

constexpr uint16_t kSelectionOutlineThreshold = 0x8000;

IntPoint inChannel(IntPoint p, const FBitmap& channel) {
    return {p.x - channel.offset.x, p.y - channel.offset.y};
}

}  // namespace

FBitmapRoot* coverageRootOf(FBitmap* bitmap) {
    if (!bitmap) return nullptr;
    // A null root field makes the bitmap itself the candidate, and the cast gives null when that
    // candidate is not an FBitmapRoot.
    return dynamic_cast<FBitmapRoot*>(bitmap->root ? bitmap->root : bitmap);
}

bool selectionBorderAt(FBitmapRoot& root, IntPoint p) {
    for (FBitmap* channel : root.selectionChannels) {
        if (channel && channel->visible && isBorderTile(*channel, inChannel(p, *channel), false))
            return true;
    }
    return false;
}

void selectionBitsAt(FBitmapRoot& root, PixBlk1& out, IntPoint p) {
    out = PixBlk1(0);
    for (FBitmap* channel : root.selectionChannels) {
        if (!channel || !channel->visible) continue;
        PixBlk1 bits;
        readCoverageBits(*channel, bits, inChannel(p, *channel), false, kSelectionOutlineThreshold);
        out.orWith(bits);
    }
    out.compact();
}

void floatingCoverageAt(FBitmapRoot& root, PixBlk16& out, IntPoint p) {
    out.setUniform(0);
    for (FBitmap* floating : root.floatingList) {
        if (!floating || !floating->visible) continue;
        IntPoint at;
        // The position comes from absoluteOffset here, not from the offset field that inChannel
        // uses.
        floating->absoluteOffset(at, false);
        PixBlk16 tile;
        floating->getBlkChecked(tile, {p.x - at.x, p.y - at.y});
        if (tile.isUniform(0)) continue;
        if (tile.isUniform(0xFFFF)) {
            out.setUniform(0xFFFF);
            continue;
        }
        out.copyUnderMask(nullptr, 0xFFFF, tile);
    }
}

}  // namespace JQ
