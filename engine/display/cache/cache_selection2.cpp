/*
 * Marks made on a selection plane go two ways: first to the root of the plane's tree, shifted by
 * the plane's offset into root pixels, then into the plane's own tile map. A plane without a root
 * gets the second step alone.
 */
#include "engine/display/cache/cache_selection2.h"

#include "engine/tree/root/root_neighbours.h"

namespace JQ {

namespace {

FBitmap* selectionTreeRoot(FBitmap* plane) {
    return plane ? plane->root : nullptr;
}

}  // namespace

void CacheSelection2::markAll(bool flag) {
    if (FBitmap* root = selectionTreeRoot(bitmap)) root->broadcastToViews(1);
    Cache::markAll(flag);
}

void CacheSelection2::markTile(IntPoint t, bool flag) {
    if (FBitmap* root = selectionTreeRoot(bitmap))
        root->invalidatePointTree({64 * t.x + bitmap->offset.x, 64 * t.y + bitmap->offset.y}, true);
    Cache::markTile(t, flag);
}

void CacheSelection2::markTileRect(const BoundRect& tiles, bool flag) {
    if (FBitmap* root = selectionTreeRoot(bitmap)) {
        BoundRect px;
        // Tile edges are inclusive, hence the 63: tiles 1 to 2 at offset 10 give pixels 74 to 201.
        px.set(64 * tiles.left + bitmap->offset.x, 64 * tiles.top + bitmap->offset.y,
               64 * tiles.right + bitmap->offset.x + 63, 64 * tiles.bottom + bitmap->offset.y + 63,
               false);
        px.setValid(tiles.valid());
        root->invalidateRectTree(px, true);
    }
    Cache::markTileRect(tiles, flag);
}

void installSelectionCaches() {
    rootNeighbours().newSelectionCache = [](FBitmap& channel) -> FBitmap::Cache* {
        return new CacheSelection2(&channel);
    };
}

}  // namespace JQ
