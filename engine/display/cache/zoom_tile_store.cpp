/*
 * Sizes a grid of pool slots for one bitmap and zoom, finds a slot by tile position, and copies
 * finished tiles into it, claiming a pool entry when the slot is empty.
 */
#include "engine/display/cache/zoom_tile_store.h"

#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/tiles/pix_blk1.h"
#include "engine/bitmap/tiles/pix_blk8.h"

namespace JQ {

namespace {

int32_t storeDocTiles(int32_t pixels) {
    return pixels > 0 ? (pixels + 63) / 64 : 0;
}

}  // namespace

ZoomTileStore::ZoomTileStore(const FBitmap& root, int32_t lvl, double z) : level(lvl), zoom(z) {
    const int32_t n = storeDocTiles(root.width);
    const int32_t m = storeDocTiles(root.height);
    if (zoom != 1.0) {
        // The added one covers a partly filled last tile: 10 document tiles at zoom 0.25 give 3.5,
        // cut to 3.
        tilesAcross = static_cast<int32_t>(n * zoom + 1);
        tilesDown = static_cast<int32_t>(m * zoom + 1);
    } else {
        const int32_t l = level > 0 ? level : 1;
        // Rounds up: 5 tiles at level 2 give 3. A level below 1 counts as 1, which avoids dividing
        // by zero.
        tilesAcross = (n + l - 1) / l;
        tilesDown = (m + l - 1) / l;
    }
    slotCount = tilesAcross * tilesDown;
    slots_ = std::make_unique<DisplaySlot[]>(static_cast<size_t>(slotCount));
}

DisplaySlot* ZoomTileStore::slotAt(IntPoint t) {
    if (t.x < 0 || t.y < 0 || t.x >= tilesAcross || t.y >= tilesDown) return nullptr;
    return &slots_[static_cast<size_t>(t.y * tilesAcross + t.x)];
}

void ZoomTileStore::storeTiles(IntPoint tile, const PixBlk8& red, const PixBlk8& green,
                               const PixBlk8& blue, const PixBlk8& coverage,
                               const PixBlk1* editOutline) {
    DisplaySlot* slot = slotAt(tile);
    if (!slot) return;
    // A refused claim leaves the slot empty, so the tile is simply rendered again next time.
    if (slot->empty() && !displayTilePool().claim(*slot)) return;
    const PixBlk8* planes[4] = {&red, &green, &blue, &coverage};
    for (int p = 0; p < 4; ++p) DisplayPoolEntry::storeTile8(*slot, *planes[p], p);
    if (editOutline) DisplayPoolEntry::storeTile1(*slot, *editOutline, 0);
}

}  // namespace JQ
