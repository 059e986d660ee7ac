// Tile and rectangle operations of multi-plane nodes: tile i and grid i belong to slot i.
#include <algorithm>

#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/tile_list.h"
#include "engine/bitmap/tiles/value_grid.h"
#include "engine/tree/multi/clip_copy_rect.h"
#include "engine/tree/multi/fbitmap_mlt.h"
#include "engine/tree/multi/plane_write_order.h"

namespace JQ {

namespace {

bool planeTakesTileWrites(const FBitmap* p) {
    return p && p->editable && p->visible;
}

// Tile (tx, ty) is one of the plane's own: the column and row lie in 0 .. size / 64 and the
// tile holds samples of the plane. The second half keeps a width that is a multiple of 64 from
// reaching one tile past the plane's table.
bool planeHoldsTile(const FBitmap& plane, int32_t tx, int32_t ty) {
    const bool inclusiveBound =
        tx >= 0 && ty >= 0 && tx <= plane.width / 64 && ty <= plane.height / 64;
    return inclusiveBound && int64_t{tx} * 64 < plane.width && int64_t{ty} * 64 < plane.height;
}

// Planes i of both nodes that exist and are of the same kind.
template <typename Visit>
void forMatchingPlanes(FBitmapMLT& node, FBitmap& other, Visit visit) {
    const int32_t n = std::min(node.planeCount(), other.planeCount());
    for (int32_t i = 0; i < n; ++i) {
        FBitmap* mine = node.plane(i);
        FBitmap* theirs = other.plane(i);
        if (mine && theirs && mine->kind() == theirs->kind()) visit(*mine, *theirs);
    }
}

BoundRect planeBlockRect(IntPoint p, int32_t w, int32_t h) {
    BoundRect r;
    r.set(p.x, p.y, p.x + w - 1, p.y + h - 1, false);
    return r;
}

}  // namespace

void FBitmapMLT::getTiles(TileList& out, IntPoint origin) {
    out = TileList();
    for (int32_t i = 0; i < planes.count; ++i) out.append(PixBlk16::emptyTile());
    for (int32_t i = 0; i < planes.count; ++i) {
        FBitmap* plane = planes[i];
        if (!plane || !plane->visible) continue;
        plane->syncStroke();
        plane->readTile16(out.at(i), origin);
    }
}

void FBitmapMLT::writeTileColor(const TileList& tiles, IntPoint origin, bool notify) {
    const BoundRect r = tileRect(origin);
    touchRect(r);
    PlaneWriteOrder order(*this);
    const int32_t n = std::min(planes.count, tiles.size());
    for (int32_t i = 0; i < n; ++i) {
        FBitmap* plane = planes[i];
        if (!planeTakesTileWrites(plane) || !plane->tileIntersects(origin)) continue;
        plane->touchRect(r);
        order.write(*plane, [&] { plane->writeTile(tiles.at(i), origin, notify); });
        if (notify) plane->invalidate(r, true);
    }
}

void FBitmapMLT::copyTileFromAt(int32_t tx, int32_t ty, int32_t sx, int32_t sy, FBitmap& source) {
    forMatchingPlanes(*this, source, [&](FBitmap& plane, FBitmap& from) {
        if (!planeHoldsTile(from, sx, sy) || !planeHoldsTile(plane, tx, ty)) return;
        plane.copyTileFromAt(tx, ty, sx, sy, from);
        plane.invalidate(tileRect({tx * 64, ty * 64}), true);
    });
}

void FBitmapMLT::swapTile(int32_t tx, int32_t ty, FBitmap& other) {
    forMatchingPlanes(*this, other, [&](FBitmap& plane, FBitmap& theirs) {
        if (!planeHoldsTile(theirs, tx, ty) || !planeHoldsTile(plane, tx, ty)) return;
        plane.swapTile(tx, ty, theirs);
        const BoundRect r = tileRect({tx * 64, ty * 64});
        theirs.invalidate(r, true);
        plane.invalidate(r, true);
    });
}

void FBitmapMLT::readRectColor(IntPoint src, IntPoint dst, int32_t w, int32_t h,
                               ValueGridList& grids) {
    grids.clear();
    for (int32_t i = 0; i < planes.count; ++i) grids.appendNew(0);
    for (int32_t i = 0; i < planes.count; ++i) {
        FBitmap* plane = planes[i];
        if (!plane || !plane->visible) continue;
        ValueGrid& grid = grids.at(i);
        IntPoint s = src, d = dst;
        int32_t cw = w, ch = h;
        if (!clipCopyRect(*plane, s, d, grid.width, grid.height, cw, ch)) continue;
        if (cw <= 0 || ch <= 0) continue;
        plane->syncStroke();
        plane->readRectRaw(s, d, cw, ch, grid);
    }
}

void FBitmapMLT::writeRectColor(IntPoint src, IntPoint dst, int32_t w, int32_t h,
                                const ValueGridList& grids, bool notify) {
    if (w > 0 && h > 0) touchRect(planeBlockRect(dst, w, h));
    PlaneWriteOrder order(*this);
    const int32_t n = std::min(planes.count, grids.count());
    for (int32_t i = 0; i < n; ++i) {
        FBitmap* plane = planes[i];
        if (!planeTakesTileWrites(plane)) continue;
        const ValueGrid& grid = grids.at(i);
        // The plane is the target here: its position is clipped to the plane, the grid's to
        // the grid.
        IntPoint at = dst, from = src;
        int32_t cw = w, ch = h;
        if (!clipCopyRect(*plane, at, from, grid.width, grid.height, cw, ch)) continue;
        if (cw <= 0 || ch <= 0) continue;
        const BoundRect r = planeBlockRect(at, cw, ch);
        plane->touchRect(r);
        order.write(*plane, [&] { plane->writeRectRaw(from, at, cw, ch, grid, notify); });
        if (notify) plane->invalidate(r, true);
    }
}

}  // namespace JQ
