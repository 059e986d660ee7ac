/*
 * Repackages the driver's rows as a region addressed from its corner, and turns a band of region
 * rows into the 64-pixel buffer tiles it touches.
 */
#include "filters/engines/effect_region.h"

#include <algorithm>

namespace {

constexpr int32_t kRegionTile = 64;

// Floors instead of truncating, so positions before the buffer origin get negative tiles: -1 gives
// -((1 + 63) / 64) = -1, where plain division gives 0.
int32_t regionTileOf(int32_t v) {
    return v >= 0 ? v / kRegionTile : -((-v + kRegionTile - 1) / kRegionTile);
}

}  // namespace

EffectRegion effectRegionOf(const ::BoundRect& work, const JQ::Pinsel::FilterRows& rows) {
    EffectRegion p;
    p.width = rows.width;
    p.height = work.bottom - work.top + 1;
    p.stride = rows.stride;
    p.left = work.left;
    p.top = work.top;
    p.source = rows.source;
    p.sourceOpacity = rows.sourceOpacity;
    p.result = rows.result;
    p.resultOpacity = rows.resultOpacity;
    p.mask = rows.coverage;
    return p;
}

void markRegionRows(JQ::Pinsel::FilterBuff& filter, const ::BoundRect& work,
                    const JQ::Pinsel::FilterRows& rows, int32_t top, int32_t bottom) {
    // A band may overhang the work rectangle; the excess is cut off, and one wholly outside marks
    // nothing.
    const int32_t first = std::max(top, 0);
    const int32_t last = std::min(bottom, work.bottom - work.top);
    if (first > last) return;
    // Adding work.top gives the image row, subtracting bufferY the buffer row.
    const int32_t rowFrom = regionTileOf(work.top + first - rows.bufferY);
    const int32_t rowTo = regionTileOf(work.top + last - rows.bufferY);
    const int32_t columnFrom = regionTileOf(work.left - rows.bufferX);
    const int32_t columnTo = regionTileOf(work.right - rows.bufferX);
    for (int32_t r = rowFrom; r <= rowTo; ++r)
        for (int32_t c = columnFrom; c <= columnTo; ++c) filter.markChangedTile(c, r);
}
