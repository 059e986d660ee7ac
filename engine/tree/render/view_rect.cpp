/*
 * Redraws a document rectangle by scaling it to a range of cache tiles, clamping that to the
 * cache's grid and making it the active range while drawCacheRegion runs.
 */
#include "engine/tree/render/view_rect.h"

#include <algorithm>

namespace JQ {

namespace {

// A document coordinate on the screen; the small bias keeps exact products from falling just
// below an integer.
int32_t onScreen(int32_t v, double zoom) {
    // For example, 100 * 0.29 comes out just below 29 in a double and would be cut to 28 without
    // the bias.
    return static_cast<int32_t>(v * zoom + 0.000001);
}

}  // namespace

int32_t DCBase::drawViewRect(IntPoint origin, ViewTileCache& cache, const BoundRect& rect,
                             int32_t budget) {
    if (!rect.valid()) return 0;
    BoundRect r;
    r.assign(rect, true);
    const double z = cache.zoom();
    TileRange tiles{onScreen(r.left, z) / 64, onScreen(r.top, z) / 64,
                    (onScreen(r.right, z) + 63) / 64, (onScreen(r.bottom, z) + 63) / 64};
    tiles.left = std::max(tiles.left, 0);
    tiles.top = std::max(tiles.top, 0);
    tiles.right = std::min(tiles.right, cache.columns() - 1);
    tiles.bottom = std::min(tiles.bottom, cache.rows() - 1);
    // Clamping can leave an empty range; returning here leaves the active range untouched.
    if (tiles.left > tiles.right || tiles.top > tiles.bottom) return 0;
    const TileRange previous = cache.activeRange();
    cache.setActiveRange(tiles);
    const int32_t result = drawCacheRegion(origin, cache, budget);
    cache.setActiveRange(previous);
    return result;
}

}  // namespace JQ
