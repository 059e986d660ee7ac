// Zoomed bits of the selection and of the layers being edited.
#include <algorithm>
#include <vector>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/tiles/pix_blk1.h"
#include "engine/bitmap/tiles/pix_blk1_ops.h"
#include "engine/display/zoom/coverage_root.h"
#include "engine/display/zoom/coverage_span.h"
#include "engine/display/zoom/fb_free_blk.h"
#include "engine/tree/root/fbitmap_root.h"

namespace JQ {

namespace {

// The square's own bits (modes 0 and 1 and the reducing gather): the edit masks or the
// selection channels' outline, empty where nothing touches.
void coverageBitsAt(FBitmapRoot& root, PixBlk1& out, IntPoint p, bool edit) {
    // The tile is cleared when nothing touches it, because callers may pass one that still holds
    // bits from an earlier call.
    if (edit ? root.editListTouchesTile(p) : selectionBorderAt(root, p)) {
        if (edit)
            root.editListMaskTile(out, p);
        else
            selectionBitsAt(root, out, p);
    } else {
        out = PixBlk1(0);
    }
}

// Coverage samples of the square clipped to the root, 0 / 0xFFFF by "at least 1".
void clipAndWiden(FBitmapRoot& root, PixBlk16& tile, IntPoint p) {
    // The bounds belong to the root, so p must already include the source's offset.
    BoundRect bounds;
    root.getBounds(bounds);
    PixBlk16 inside;
    inside.fillRectMask(p.x, p.y, bounds);
    tile.intersect(inside);
    const PixBlk1 bits(tile, 1);
    tile.convertFrom1(bits);
}

// The 16-bit tile the passes read for one source square.
void gatherCoverageTile(FBitmapRoot& root, PixBlk16& tile, IntPoint p, bool edit, bool enlarging) {
    // When reducing, the outline is taken at source size and the passes then keep it. When
    // enlarging, solid coverage is gathered instead and the outline is drawn from the zoomed
    // result, which would otherwise thicken with the zoom.
    if (!enlarging) {
        PixBlk1 bits;
        coverageBitsAt(root, bits, p, edit);
        tile.convertFrom1(bits);
        return;
    }
    if (edit) {
        root.editListOpacityTile(tile, p);
    } else {
        // Enlarging shows the outline of the channels' common coverage.
        tile.setUniform(0xFFFF);
        // The product starts full, so null and hidden channels leave it unchanged, and with no
        // visible channel the whole root counts as covered. Once it is zero, further channels
        // cannot raise it and the loop ends.
        for (FBitmap* channel : root.selectionChannels) {
            if (!channel || !channel->visible) continue;
            PixBlk16 samples;
            channel->getBlkChecked(samples, {p.x - channel->offset.x, p.y - channel->offset.y});
            tile.multiply(samples);
            tile.dirty = 1;
            tile.compact();
            if (tile.isUniform(0)) break;
        }
    }
    clipAndWiden(root, tile, p);
}

// Cheap test made before any tile is gathered. It reads the engine's tile range, so setWindow must
// have succeeded for the current origin.
bool anyCoverageTouches(FBFreeBlk& engine, FBitmapRoot& root, IntPoint offset, bool edit) {
    for (int32_t ty = engine.tileY0; ty <= engine.tileY1; ++ty)
        for (int32_t tx = engine.tileX0; tx <= engine.tileX1; ++tx) {
            const IntPoint p{kTileSide * tx + offset.x, kTileSide * ty + offset.y};
            if (edit ? root.editListTouchesTile(p) : selectionBorderAt(root, p)) return true;
        }
    return false;
}

}  // namespace

// Returns false with out cleared when there is nothing to show, so callers can skip the tile. Copy
// and whole reductions work directly on bits; other zooms gather 16-bit tiles into a span, combine
// the source rows each target row covers, then the columns, and threshold the result.
bool FBFreeBlk::renderCoverageBits(IntPoint origin, PixBlk1& out, bool edit) {
    out = PixBlk1(0);
    FBitmapRoot* root = coverageRootOf(source);
    if (!root) return false;
    const bool enlarging = !reduceX && !reduceY;
    if (!setWindow(origin, enlarging ? 1 : 0)) return false;
    IntPoint offset;
    source->absoluteOffset(offset, false);
    if (!anyCoverageTouches(*this, *root, offset, edit)) return false;
    if (mode == ZoomMode::Copy || mode == ZoomMode::WholeReduce)
        return coverageBitsByFactor(mode == ZoomMode::Copy ? 1 : factor, *root, origin, offset, out,
                                    edit);

    // The passes may read one pixel past the window: its tiles are gathered too, and take part
    // in the uniform test so an edge just past the window still shows.
    const int32_t lastTileX = floorDiv(sourceX1 + 1, kTileSide);
    // With sourceY1 at 127 the extra pixel falls in tile 2, so that row is gathered too; at 126 it
    // is still in tile 1.
    const int32_t lastTileY = floorDiv(sourceY1 + 1, kTileSide);
    // The span and the two vectors below are static to keep their storage between calls, so two
    // calls must not run at once.
    static CoverageSpan span;
    span.reset(tileX0, tileY0, lastTileX, lastTileY);
    bool allUniform = true;
    // -1 means no uniform tile has been met yet; it cannot clash with a sample, which lies between
    // 0 and 0xFFFF.
    int32_t uniformValue = -1;
    for (int32_t ty = tileY0; ty <= lastTileY; ++ty)
        for (int32_t tx = tileX0; tx <= lastTileX; ++tx) {
            PixBlk16 tile;
            gatherCoverageTile(*root, tile, {kTileSide * tx + offset.x, kTileSide * ty + offset.y},
                               edit, enlarging);
            span.placeTile(tx, ty, tile);
            if (tile.hasBlock())
                allUniform = false;
            else if (uniformValue < 0)
                uniformValue = tile.value;
            else if (uniformValue != tile.value)
                allUniform = false;
        }
    // A uniform area has no outline inside it, and an empty one shows nothing.
    if (allUniform && (enlarging || uniformValue == 0)) return false;

    // Enlarging fills a block of the side outlineTile works from, which then yields the tile;
    // reducing fills the tile directly.
    const int32_t side = enlarging ? kOutlineBlockSide : kTileSide;
    static std::vector<uint16_t> block;
    static std::vector<uint16_t> rowAny;
    block.assign(static_cast<size_t>(side) * side, 0);
    rowAny.assign(static_cast<size_t>(span.width()), 0);
    for (int32_t j = 0; j < side; ++j) {
        const CoveredRange rows = coveredAny(rowMap, windowY + j, targetHeight, reduceY);
        // Without this clear, marks from one target row would run on into all the rows below it.
        std::fill(rowAny.begin(), rowAny.end(), 0);
        for (int32_t sy = rows.first; sy <= rows.last; ++sy) {
            const std::span<const uint16_t> row = span.row(sy);
            // A column is marked if any covered source row has a sample there, so a one-pixel
            // outline survives reduction where averaging would fade it.
            for (size_t c = 0; c < rowAny.size(); ++c)
                if (row[c] != 0) rowAny[c] = 0xFFFF;
        }
        columnPassAny(*this, windowX, side, rowAny, span.originX(),
                      block.data() + static_cast<size_t>(j) * side);
    }
    PixBlk16 result;
    if (enlarging) {
        outlineTile(result, block);
    } else {
        result.load(block.data(), 0);
        result.dirty = 1;
        result.compact();
    }
    out.fromThreshold(result, 0x8000);
    return true;
}

// Gathers the n x n source tiles behind one target tile. With n 2 and origin (64, 0), before the
// offset, they start at x 128 and 192 and y 0 and 64.
bool FBFreeBlk::coverageBitsByFactor(int32_t n, FBitmapRoot& root, IntPoint origin, IntPoint offset,
                                     PixBlk1& out, bool edit) {
    if (n <= 1) {
        coverageBitsAt(root, out, {origin.x + offset.x, origin.y + offset.y}, edit);
        return true;
    }
    static std::vector<PixBlk1> work;
    // Sized before the loop, as tiles keeps pointers into it that a later resize could leave
    // dangling.
    work.resize(static_cast<size_t>(n) * n);
    std::vector<const PixBlk1*> tiles;
    for (int32_t r = 0; r < n; ++r)
        for (int32_t c = 0; c < n; ++c) {
            PixBlk1& tile = work[static_cast<size_t>(r) * n + c];
            coverageBitsAt(
                root, tile,
                {n * origin.x + kTileSide * c + offset.x, n * origin.y + kTileSide * r + offset.y},
                edit);
            tiles.push_back(&tile);
        }
    PixBlk1Ops::reduceFrom(out, n, tiles.data(), kTileSide, kTileSide, 0);
    return true;
}

}  // namespace JQ
