#pragma once
// The finished screen tiles of one view at one zoom: a grid of links into the display tile pool.
// Destroying the store gives its entries back to the pool, where they become free for reuse.

#include <cstdint>
#include <memory>

#include "engine/bitmap/geometry/bound_rect.h"
#include "engine/color/display/display_tile_pool.h"

namespace JQ {

class FBitmap;
class PixBlk8;
class PixBlk1;

class ZoomTileStore {
  public:
    // The grid covers the root's ceil(w / 64) x ceil(h / 64) document tiles at the zoom: scaled
    // and widened by one when the zoom is not 1, divided by the level at zoom 1.
    ZoomTileStore(const FBitmap& root, int32_t level, double zoom);

    // Null outside the grid.
    DisplaySlot* slotAt(IntPoint tile);
    // Red, green, blue and coverage into planes 0 .. 3 and the edit outline (when given) into
    // 1-bit plane 0; nothing outside the grid or when the pool has no entry to give.
    void storeTiles(IntPoint tile, const PixBlk8& red, const PixBlk8& green, const PixBlk8& blue,
                    const PixBlk8& coverage, const PixBlk1* editOutline);

    int32_t tilesAcross = 0;
    int32_t tilesDown = 0;
    int32_t slotCount = 0;
    int32_t level = 1;
    double zoom = 1.0;

  private:
    std::unique_ptr<DisplaySlot[]> slots_;
};

}  // namespace JQ
