// Zoomed coverage of the floating selections: each target pixel takes one source pixel.
#include <vector>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/display/zoom/coverage_root.h"
#include "engine/display/zoom/coverage_span.h"
#include "engine/display/zoom/fb_free_blk.h"
#include "engine/tree/root/fbitmap_root.h"

namespace JQ {

// Fills one target tile with floating coverage, leaving it zero when there is no root, no floating
// selection, or an origin outside the target. Positions are passed without the source's absolute
// offset, unlike in renderCoverageBits.
void FBFreeBlk::renderFloatingCoverage(IntPoint origin, PixBlk16& out) {
    out.setUniform(0);
    FBitmapRoot* root = coverageRootOf(source);
    if (!root || root->floatingList.count == 0) return;
    if (origin.x < 0 || origin.y < 0 || origin.x >= targetWidth || origin.y >= targetHeight) return;
    // Target and source pixels coincide here, so the origin serves as the source position.
    if (mode == ZoomMode::Copy) {
        floatingCoverageAt(*root, out, origin);
        return;
    }
    if (mode == ZoomMode::WholeReduce) {
        floatingCoverageByFactor(factor, *root, origin, out);
        return;
    }
    if (!setWindow(origin, 0)) return;
    const int32_t lastTileX = floorDiv(sourceX1 + 1, kTileSide);
    const int32_t lastTileY = floorDiv(sourceY1 + 1, kTileSide);
    static CoverageSpan span;
    span.reset(tileX0, tileY0, lastTileX, lastTileY);
    // Tracks whether the gathered tiles all hold one value, starting from -1, which no sample can
    // equal.
    bool allUniform = true;
    int32_t uniformValue = -1;
    for (int32_t ty = tileY0; ty <= lastTileY; ++ty)
        for (int32_t tx = tileX0; tx <= lastTileX; ++tx) {
            PixBlk16 tile;
            floatingCoverageAt(*root, tile, {kTileSide * tx, kTileSide * ty});
            span.placeTile(tx, ty, tile);
            if (tile.hasBlock())
                allUniform = false;
            else if (uniformValue < 0)
                uniformValue = tile.value;
            else if (uniformValue != tile.value)
                allUniform = false;
        }
    // Picking pixels from an area of one value gives that value again, so both passes can be
    // skipped, whether it is zero or not.
    if (allUniform) {
        out.setUniform(static_cast<uint16_t>(uniformValue));
        return;
    }
    std::vector<uint16_t> samples(kTileSamples);
    for (int32_t j = 0; j < kTileSide; ++j) {
        // One source row is picked per target row and one column per target pixel, so partial
        // coverage values pass through without being averaged.
        const int32_t sy = nearestSource(rowMap, windowY + j, reduceY);
        columnPassNearest(*this, windowX, kTileSide, span.row(sy), span.originX(),
                          samples.data() + static_cast<size_t>(j) * kTileSide);
    }
    out.load(samples.data(), 0);
    out.dirty = 1;
    out.compact();
}

// Reduces n x n source tiles to one, listed row by row. With n 3 and origin (64, 0) they run from
// (192, 0) to (320, 128).
void FBFreeBlk::floatingCoverageByFactor(int32_t n, FBitmapRoot& root, IntPoint origin,
                                         PixBlk16& out) {
    static std::vector<PixBlk16> work;
    // Must precede the loop, because tiles points into this vector.
    work.resize(static_cast<size_t>(n) * n);
    std::vector<const PixBlk16*> tiles;
    for (int32_t r = 0; r < n; ++r)
        for (int32_t c = 0; c < n; ++c) {
            PixBlk16& tile = work[static_cast<size_t>(r) * n + c];
            floatingCoverageAt(root, tile,
                               {n * origin.x + kTileSide * c, n * origin.y + kTileSide * r});
            tiles.push_back(&tile);
        }
    out.reduceFrom(n, tiles.data(), nullptr, 0);
}

}  // namespace JQ
