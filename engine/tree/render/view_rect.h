#pragma once
// The views' progressive redraw of a document rectangle: the rectangle becomes a range of the
// view cache's screen tiles, which the device context draws within a tile budget. The view cache
// and the device context belong to the display code; this is what the redraw needs of them.

#include <cstdint>

#include "engine/bitmap/geometry/bound_rect.h"

namespace JQ {

// Screen tiles, inclusive.
struct TileRange {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = -1;
    int32_t bottom = -1;
    friend bool operator==(const TileRange&, const TileRange&) = default;
};

// A view's cache of screen tiles.
class ViewTileCache {
  public:
    virtual ~ViewTileCache() = default;
    virtual double zoom() = 0;  // screen pixels per document pixel
    virtual int32_t columns() const = 0;
    virtual int32_t rows() const = 0;
    virtual TileRange activeRange() const = 0;
    virtual void setActiveRange(const TileRange& range) = 0;
};

// The drawing interface of the display code's device-context wrapper (WDC).
class DCBase {
  public:
    virtual ~DCBase() = default;
    // Brings the cache's active tiles up to date (at most budget of them) and draws them.
    virtual int32_t drawCacheRegion(IntPoint origin, ViewTileCache& cache, int32_t budget) = 0;

    // Redraws the document rectangle's tiles through drawCacheRegion and answers its result; 0
    // when the rectangle is invalid or misses the cache's grid. The active range is restored.
    int32_t drawViewRect(IntPoint origin, ViewTileCache& cache, const BoundRect& rect,
                         int32_t budget);
};

}  // namespace JQ
