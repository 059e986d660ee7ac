// Guarded pixel access of bitmap nodes: checks of visibility, lock and extent, clipping, the
// change recorder and invalidation around the node's pixel operations.
#include <algorithm>
#include <vector>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/node/fbitmap_undo_base.h"
#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/tile_list.h"

namespace JQ {

namespace {

// Wraps the raw pixel operations of a node in checks. A write is dropped if the node is hidden,
// locked or missed by the target; otherwise rows are clipped, the change recorder hears of the
// tiles, the pixels are written and the area is invalidated on request, in that order. Reads
// ignore visibility and lock of the node itself, and call syncStroke() before they fetch pixels.
BoundRect spanRect(IntPoint p, int32_t length) {
    BoundRect r;
    r.set(p.x, p.y, p.x + length - 1, p.y, false);
    return r;
}

// Clips a span to 0 .. width - 1; returns the samples cut at the left, or -1 when nothing
// is left.
int32_t clipSpan(IntPoint& p, int32_t& length, int32_t width) {
    // With width 100, x = -5 and length 20 become x = 0 and length 15, with 5 returned; x = 90 and
    // length 20 become length 10, with 0 returned. The sum is taken in 64 bits so that a long span
    // cannot overflow.
    int32_t cut = 0;
    if (p.x < 0) {
        cut = -p.x;
        length += p.x;
        p.x = 0;
    }
    if (static_cast<int64_t>(p.x) + length >= width) length = width - p.x;
    return length > 0 ? cut : -1;
}

// The node's row pointers (one a channel, at least one) advanced past the clipped samples.
std::vector<uint16_t*> shiftedRows(uint16_t* const* rows, int32_t channels, int32_t cut) {
    // Works on a copy, so the caller's pointers stay as they were, and null rows stay null. rows
    // must hold at least one entry even if the node has no planes.
    std::vector<uint16_t*> shifted(rows, rows + std::max(channels, 1));
    for (uint16_t*& r : shifted) {
        if (r) r += cut;
    }
    return shifted;
}

}  // namespace

// --- change recorder ---

void FBitmap::touchTile(IntPoint p) {
    // Floor division keeps negative pixels apart from tile 0: pixel (130, -1) lies in column 2,
    // row -1.
    if (recorder) recorder->recordTile(floorDiv(p.x, 64), floorDiv(p.y, 64));
}

void FBitmap::touchRect(const BoundRect& rect) {
    if (!recorder || !rect.valid()) return;
    BoundRect r;
    r.assign(rect, true);
    // right and bottom are inclusive. Columns 60 to 70 in rows 0 to 63 report tiles (0, 0) and (1,
    // 0).
    const int32_t row1 = floorDiv(r.bottom, 64), col1 = floorDiv(r.right, 64);
    for (int32_t ty = floorDiv(r.top, 64); ty <= row1; ++ty) {
        for (int32_t tx = floorDiv(r.left, 64); tx <= col1; ++tx) recorder->recordTile(tx, ty);
    }
}

// --- extent tests ---

bool FBitmap::contains(IntPoint p) const {
    return unbounded || (p.x >= 0 && p.x < width && p.y >= 0 && p.y < height);
}

bool FBitmap::spanIntersects(IntPoint p, int32_t length) const {
    // Compares the last pixel, x + length - 1, with the left edge: from x = -5 a length of 5 ends
    // at -1 and misses, a length of 6 reaches pixel 0.
    return unbounded ||
           (p.y >= 0 && p.y < height && static_cast<int64_t>(p.x) + length - 1 >= 0 && p.x < width);
}

bool FBitmap::tileIntersects(IntPoint o) const {
    // A tile covers 64 pixels each way, so an origin of -63 still touches the node and -64 does
    // not.
    return unbounded || (o.x + 63 >= 0 && o.x < width && o.y + 63 >= 0 && o.y < height);
}

// --- guarded writes ---

void FBitmap::putPixelChecked(IntPoint p, uint16_t value, bool invalidateIt) {
    if (!visible || !editable || !contains(p)) return;
    // Must come before the write, because the recorder is to hear of a tile while it still holds
    // its old pixels.
    touchTile(p);
    setPixel(p, value, false);
    if (invalidateIt) invalidatePoint(p, true);
}

void FBitmap::putColorChecked(IntPoint p, const PixVec& colour, bool invalidateIt) {
    if (!visible || !editable || !contains(p)) return;
    touchTile(p);
    setColor(p, colour, false);
    if (invalidateIt) invalidatePoint(p, true);
}

void FBitmap::fillRowChecked(IntPoint p, int32_t length, const PixVec& colour, bool invalidateIt) {
    if (!visible || !editable || !spanIntersects(p, length)) return;
    // Clips p and length in place, so the recorder, the write and the redraw below work on the
    // same shortened span.
    if (clipSpan(p, length, width) < 0) return;
    const BoundRect span = spanRect(p, length);
    touchRect(span);
    fillRow(p, length, colour, invalidateIt);
    if (invalidateIt) invalidate(span, true);
}

void FBitmap::putRowChecked(IntPoint p, int32_t length, uint16_t* const* rows, bool invalidateIt) {
    if (!visible || !editable || !spanIntersects(p, length)) return;
    const int32_t cut = clipSpan(p, length, width);
    if (cut < 0) return;
    // If 5 samples were cut at the left, each row pointer moves on by 5, so that pixel 0 still
    // gets the sample meant for it.
    const std::vector<uint16_t*> shifted = shiftedRows(rows, planeCount(), cut);
    const BoundRect span = spanRect(p, length);
    touchRect(span);
    putRow(p, length, shifted.data(), invalidateIt);
    if (invalidateIt) invalidate(span, true);
}

void FBitmap::putTileChecked(const PixBlk16& tile, IntPoint origin, bool invalidateIt) {
    if (!visible || !editable || !tileIntersects(origin)) return;
    const BoundRect r = tileRect(origin);
    touchRect(r);
    // The origin is passed on unclipped, even when the tile hangs over an edge.
    writeTile(tile, origin, invalidateIt);
    if (invalidateIt) invalidate(r, true);
}

void FBitmap::putColorTileChecked(const TileList& tiles, IntPoint origin, bool invalidateIt) {
    if (!visible || !editable || !tileIntersects(origin)) return;
    const BoundRect r = tileRect(origin);
    touchRect(r);
    writeTileColor(tiles, origin, invalidateIt);
    if (invalidateIt) invalidate(r, true);
}

// --- guarded reads ---

void FBitmap::getRowChecked(IntPoint p, int32_t length, uint16_t* const* rows) {
    // Samples outside the node are not written, so the buffers keep what they held there.
    if (!spanIntersects(p, length)) return;
    syncStroke();
    const int32_t cut = clipSpan(p, length, width);
    if (cut < 0) return;
    const std::vector<uint16_t*> shifted = shiftedRows(rows, planeCount(), cut);
    getRow(p, length, shifted.data());
}

void FBitmap::getOpequeRow(IntPoint p, int32_t length, uint16_t* buffer) {
    if (length <= 0) return;
    // Filled first, so that samples the plane does not cover, or the whole row if it is missing or
    // hidden, read as this node's default value.
    std::fill(buffer, buffer + length, defaultValue());
    FBitmap* plane = opequePlane;
    if (!plane || !plane->visible) return;
    syncStroke();
    plane->syncStroke();
    if (plane->unbounded) {
        uint16_t* rows[1] = {buffer};
        plane->getRow(p, length, rows);
        return;
    }
    if (!plane->spanIntersects(p, length)) return;
    IntPoint q = p;
    int32_t n = length;
    const int32_t cut = clipSpan(q, n, plane->width);
    if (cut < 0) return;
    // The plane's samples land at their place in the buffer. For x = -3, length 10 and a plane 5
    // wide, cut is 3 and n is 5: entries 3 to 7 come from the plane, 0 to 2 and 8 to 9 keep the
    // default.
    uint16_t* rows[1] = {buffer + cut};
    plane->getRow(q, n, rows);
}

void FBitmap::getBlkChecked(PixBlk16& out, IntPoint origin) {
    // Outside the extent out is left unchanged, whereas getTilesChecked fills its list with zero
    // tiles.
    if (!tileIntersects(origin)) return;
    syncStroke();
    readTile16(out, origin);
}

void FBitmap::getTilesChecked(TileList& out, IntPoint origin) {
    if (tileIntersects(origin)) {
        syncStroke();
        getTiles(out, origin);
        return;
    }
    // The list is brought up to date first, because its size sets how many zero tiles are
    // returned, one for each channel colour.
    if (channelsStale) {
        updateChannelList();
        channelsStale = 0;
    }
    out = TileList();
    for (int32_t i = 0; i < channelColors.size(); ++i) out.append(PixBlk16(0));
}

}  // namespace JQ
