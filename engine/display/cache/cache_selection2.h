#pragma once
// The cache of one selection plane of a tree root: a change of the plane never recomposes
// anything; it only has the selection outline rebuilt and redrawn in every view of the tree.

#include "engine/bitmap/planes/bitmap_cache.h"

namespace JQ {

class CacheSelection2 : public FBitmap::CacheFBitmap {
  public:
    explicit CacheSelection2(FBitmap* plane) : CacheFBitmap(plane) {}

    void markAll(bool flag) override;
    void markTile(IntPoint tile, bool flag) override;
    void markTileRect(const BoundRect& tiles, bool flag) override;
};

// Makes the tree roots give their selection channels caches of this kind (start-up).
void installSelectionCaches();

}  // namespace JQ
