/*
 * Gathers 16-bit coverage into one plane and brings it to target columns or to an outline with
 * hard edges: values are copied or turned into 0 or 0xFFFF, not mixed. A CoverageSpan is reset to
 * a tile window, filled by placeTile and read back by at or row. The column passes take such a row
 * with its origin and use the engine's column map to find the source pixels of each target column.
 */
#include "engine/display/zoom/coverage_span.h"

#include <algorithm>
#include <cstring>

#include "engine/bitmap/tiles/pix_blk.h"
#include "engine/display/zoom/fb_free_blk.h"

namespace JQ {

void CoverageSpan::reset(int32_t firstTileX, int32_t firstTileY, int32_t lastTileX,
                         int32_t lastTileY) {
    // The last tiles are included: with 64-sample tiles, tiles 1 to 2 give origin 64 and width
    // 128.
    originX_ = firstTileX * kTileSide;
    originY_ = firstTileY * kTileSide;
    width_ = (lastTileX - firstTileX + 1) * kTileSide;
    height_ = (lastTileY - firstTileY + 1) * kTileSide;
    samples_.assign(static_cast<size_t>(width_) * height_, 0);
    zeroRow_.assign(static_cast<size_t>(width_), 0);
}

void CoverageSpan::placeTile(int32_t tileX, int32_t tileY, const PixBlk16& tile) {
    const int32_t x = tileX * kTileSide - originX_, y = tileY * kTileSide - originY_;
    // A tile that does not fit wholly inside the plane is dropped, which keeps the row copies
    // below in bounds.
    if (x < 0 || y < 0 || x + kTileSide > width_ || y + kTileSide > height_) return;
    uint16_t scratch[kTileSamples];
    const uint16_t* samples = tile.readData(scratch);
    for (int32_t r = 0; r < kTileSide; ++r)
        std::memcpy(&samples_[static_cast<size_t>(y + r) * width_ + x], samples + r * kTileSide,
                    kTileSide * sizeof(uint16_t));
}

uint16_t CoverageSpan::at(int32_t sourceX, int32_t sourceY) const {
    const int32_t x = sourceX - originX_, y = sourceY - originY_;
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return samples_[static_cast<size_t>(y) * width_ + x];
}

std::span<const uint16_t> CoverageSpan::row(int32_t sourceY) const {
    const int32_t y = sourceY - originY_;
    // The zero row is as wide as a real one, so callers can index both alike. Either view points
    // into this object and must not be kept across a reset.
    if (y < 0 || y >= height_) return zeroRow_;
    return {samples_.data() + static_cast<size_t>(y) * width_, static_cast<size_t>(width_)};
}

CoveredRange coveredAny(const std::vector<ScaleMapEntry>& map, int32_t target, int32_t targetLength,
                        bool reducing) {
    if (!reducing) {
        const int32_t s = target < 0 ? -1 : map[target].source;
        return {s, s};
    }
    // Past the target (and before it) a reducing column covers nothing.
    if (target < 0 || target >= targetLength) return {};
    // Fractions are sixteenths. From 2 and 8/16 to 4 and 8/16 this takes pixels 2 and 3, and the
    // next target starts at 4. Each last is the next target's first minus 1, so no pixel is taken
    // twice or skipped.
    const ScaleMapEntry& here = map[target];
    const ScaleMapEntry& next = map[target + 1];
    return {here.source + (here.frac <= 8 ? 0 : 1), next.source - (next.frac > 8 ? 0 : 1)};
}

int32_t nearestSource(const std::vector<ScaleMapEntry>& map, int32_t target, bool reducing) {
    if (target < 0) return -1;
    const ScaleMapEntry& here = map[target];
    return here.source + (reducing && here.frac > 8 ? 1 : 0);
}

namespace {

uint16_t coverageSampleOf(std::span<const uint16_t> row, int32_t rowOrigin, int32_t source) {
    const int32_t i = source - rowOrigin;
    return i >= 0 && i < static_cast<int32_t>(row.size()) ? row[static_cast<size_t>(i)] : 0;
}

}  // namespace

void columnPassAny(const FBFreeBlk& engine, int32_t firstColumn, int32_t count,
                   std::span<const uint16_t> row, int32_t rowOrigin, uint16_t* out) {
    for (int32_t i = 0; i < count; ++i) {
        const CoveredRange r =
            coveredAny(engine.columnMap, firstColumn + i, engine.targetWidth, engine.reduceX);
        bool any = false;
        // An empty range runs no step and leaves the column 0.
        for (int32_t s = r.first; s <= r.last && !any; ++s)
            any = coverageSampleOf(row, rowOrigin, s) != 0;
        out[i] = any ? 0xFFFF : 0;
    }
}

void columnPassNearest(const FBFreeBlk& engine, int32_t firstColumn, int32_t count,
                       std::span<const uint16_t> row, int32_t rowOrigin, uint16_t* out) {
    for (int32_t i = 0; i < count; ++i)
        out[i] = coverageSampleOf(row, rowOrigin,
                                  nearestSource(engine.columnMap, firstColumn + i, engine.reduceX));
}

void outlineTile(PixBlk16& out, std::span<const uint16_t> block) {
    constexpr int32_t w = kOutlineBlockSide;
    uint16_t samples[kTileSamples];
    for (int32_t y = 0; y < kTileSide; ++y)
        for (int32_t x = 0; x < kTileSide; ++x) {
            // The block has one extra sample on each side, so samples on the tile's edge are
            // compared with their real neighbours and all four reads stay inside the block.
            const size_t at = static_cast<size_t>(y + 1) * w + x + 1;
            const bool edge = block[at] != 0 && (block[at - w] == 0 || block[at - 1] == 0 ||
                                                 block[at + 1] == 0 || block[at + w] == 0);
            samples[y * kTileSide + x] = edge ? 0xFFFF : 0;
        }
    out.load(samples, 0);
    out.dirty = 1;
    out.compact();
}

}  // namespace JQ
