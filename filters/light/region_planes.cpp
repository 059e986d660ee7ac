/*
 * Gives whole-region engines a plane view of their rows, and afterwards turns the rows they
 * painted into changed buffer tiles. No pixels are copied, so the view lasts only as long as the
 * buffers behind it.
 */
#include "filters/light/region_planes.h"

#include <algorithm>

namespace {

constexpr int32_t kRegionTile = 64;

// Rounds down, also below zero, where plain division would put -1 in tile 0: -1 and -64 give tile
// -1, -65 gives -2.
int32_t regionTileOf(int32_t v) {
    return v >= 0 ? v / kRegionTile : -((-v + kRegionTile - 1) / kRegionTile);
}

}  // namespace

RegionPlanes regionPlanesOf(const ::BoundRect& work, const JQ::Pinsel::FilterRows& rows) {
    RegionPlanes p;
    p.width = rows.width;
    p.height = work.bottom - work.top + 1;
    p.stride = rows.stride;
    p.source = rows.source;
    p.sourceOpacity = rows.sourceOpacity;
    p.result = rows.result;
    p.resultOpacity = rows.resultOpacity;
    p.coverage = rows.coverage;
    return p;
}

void markRegionRows(JQ::Pinsel::FilterBuff& filter, const ::BoundRect& work, int32_t top,
                    int32_t bottom) {
    // The buffers start at the tile holding the work rectangle's corner, after the margin tiles.
    const JQ::Pinsel::FilterMargins m = filter.effectiveMargins();
    const int32_t firstColumn = JQ::Pinsel::marginTiles(m.left);
    const int32_t firstRow = JQ::Pinsel::marginTiles(m.top);
    const int32_t tileLeft = regionTileOf(work.left), tileTop = regionTileOf(work.top);
    // Both ends are inclusive and held to the work rectangle. With work.top 70, rows 0 to 60 cover
    // 70 to 130, tiles 1 to 2, hence relative rows 0 to 1.
    const int32_t rowFrom = regionTileOf(work.top + std::max(top, 0)) - tileTop;
    const int32_t rowTo = regionTileOf(std::min(work.top + bottom, work.bottom)) - tileTop;
    const int32_t columns = regionTileOf(work.right) - tileLeft + 1;
    for (int32_t r = rowFrom; r <= rowTo; ++r)
        for (int32_t c = 0; c < columns; ++c) filter.markChangedTile(firstColumn + c, firstRow + r);
}
