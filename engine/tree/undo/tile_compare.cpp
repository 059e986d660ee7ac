/*
 * Compares given tiles with the bitmap's own at a tile position, rejecting positions out of range
 * first, then updating an attached path, and reading tiles only where the origin lies inside or
 * the bitmap is unbounded.
 */
#include "engine/tree/undo/tile_compare.h"

#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/tile_list.h"

namespace JQ {

namespace {

int32_t tilesAcross(int32_t pixels) {
    return (pixels + 63) / 64;
}

// One tile past the last column or row still compares (against uniform 0).
bool comparablePosition(const FBitmap& bitmap, IntPoint tile) {
    // Width 100 gives columns 0 and 1, and column 2 is accepted as well, though it starts at
    // sample 128.
    return tile.x >= 0 && tile.y >= 0 && tile.x <= tilesAcross(bitmap.width) &&
           tile.y <= tilesAcross(bitmap.height);
}

bool originInside(const FBitmap& bitmap, IntPoint origin) {
    return origin.x < bitmap.width && origin.y < bitmap.height;
}

}  // namespace

bool tilesEqualAt(FBitmap& bitmap, const TileList& tiles, IntPoint at) {
    if (!comparablePosition(bitmap, at)) return false;
    bitmap.syncStroke();
    const IntPoint origin{at.x * 64, at.y * 64};
    TileList own;
    if (!bitmap.unbounded && !originInside(bitmap, origin)) {
        own.resize(bitmap.getChannelColors().size());  // uniform 0
    } else {
        bitmap.getTiles(own, origin);
    }
    // The check also keeps the loop below inside both lists.
    if (own.size() != tiles.size()) return false;
    for (int32_t i = 0; i < own.size(); ++i) {
        if (!own[i].equals(tiles[i])) return false;
    }
    return true;
}

bool tileEqualsAt(FBitmap& bitmap, const PixBlk16& tile, IntPoint at) {
    if (!comparablePosition(bitmap, at)) return false;
    bitmap.syncStroke();
    const IntPoint origin{at.x * 64, at.y * 64};
    // Stays uniform 0 when the origin is past the edge of a bounded bitmap.
    PixBlk16 own(0);
    if (bitmap.unbounded || originInside(bitmap, origin)) bitmap.readTile16(own, origin);
    return tile.equals(own);
}

}  // namespace JQ
