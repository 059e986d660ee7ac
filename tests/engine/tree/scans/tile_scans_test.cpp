/*
 * Two operations on tiled 16-bit planes are checked here: deciding whether a 64 x 64 tile lies on
 * the border of a plane's content, and merging one plane into another as a union of coverages.
 * Plane and tile origins are given in pixels, tile ranges in tile indices. The merge writes to its
 * target, so each merge case starts from a new one. Expected unions come from real arithmetic and
 * are compared with a tolerance, while samples the merge must leave alone are compared exactly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/tree/scans/border_tile.h"
#include "engine/tree/scans/merge_coverage.h"
#include "engine/tree/scans/scans_test_support.h"

using namespace JQ;

namespace {

// The union of two coverages in real numbers: 1 - (1 - a)(1 - b).
double coverageUnion(double a, double b) {
    // For 0x4000 and 0x8000 this is 16384 + 32768 - 8192.1, about 40959.9, where a plain sum would
    // give 49152.
    return 65535.0 * (1.0 - (1.0 - a / 65535.0) * (1.0 - b / 65535.0));
}

}  // namespace

TEST(BorderTile, TableOfTiles) {
    // A 192 x 128 plane: tiles (0..2) x (0..1). Full everywhere except tile (2, 1), which is
    // empty, and tile (0, 1), which is mixed.
    auto p = scanstest::filledPlane(192, 128, 0xFFFF);
    p->writeTile(PixBlk16(0), {128, 64}, false);
    p->setPixel({10, 100}, 0x1234, false);
    struct Case {
        const char* what;
        IntPoint origin;
        bool anyTile;
        bool border;
    };
    // A tile at x = -64 ends at column -1 and misses the plane, while one at -63 still covers
    // column 0. The origin {0, 128} starts just past the last row, 127.
    const std::vector<Case> cases = {
        {"outside left", {-64, 0}, false, false},
        {"outside left, any tile", {-64, 0}, true, false},
        {"outside below", {0, 128}, true, false},
        {"partly outside touches", {-63, 0}, true, true},
        {"empty tile", {128, 64}, false, false},
        {"empty tile, any tile", {128, 64}, true, true},
        {"mixed tile", {0, 64}, false, true},
        {"full tile at the top edge", {64, 0}, false, true},
        {"full tile at the right edge", {128, 0}, false, true},
        {"full tile beside a mixed one", {64, 64}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(isBorderTile(*p, c.origin, c.anyTile), c.border);
    }
    // A full tile surrounded by full tiles is inside.
    auto big = scanstest::filledPlane(192, 192, 0xFFFF);
    EXPECT_FALSE(isBorderTile(*big, {64, 64}, false));
    // With the any-tile flag, a tile that touches the plane counts even when full tiles enclose
    // it.
    EXPECT_TRUE(isBorderTile(*big, {64, 64}, true));
    big->setPixel({64 + 10, 128 + 3}, 0, false);  // the tile below turns mixed
    EXPECT_TRUE(isBorderTile(*big, {64, 64}, false));
}

TEST(MergeCoverage, UnionCappedAndPlaced) {
    struct Case {
        const char* what;
        uint16_t below;
        uint16_t source;
        uint16_t opacity;
        uint16_t cap;
        double want;
    };
    // The cap limits how far a sample may be raised but does not lower one already above it: 0
    // stops at 0x8000, and 0xC000 stays.
    const std::vector<Case> cases = {
        {"cap raises zero to the cap", 0, 0xFFFF, 0xFFFF, 0x8000, 0x8000},
        {"cap keeps a higher sample", 0xC000, 0xFFFF, 0xFFFF, 0x8000, 0xC000},
        {"full union", 0x4000, 0x8000, 0xFFFF, 0xFFFF, coverageUnion(0x4000, 0x8000)},
        {"source opacity scales", 0x4000, 0xFFFF, 0x8000, 0xFFFF, coverageUnion(0x4000, 0x8000)},
        {"empty source changes nothing", 0x4000, 0, 0xFFFF, 0xFFFF, 0x4000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto target = scanstest::filledPlane(200, 100, c.below);
        target->setPixel({3, 3}, 0x0101, false);  // a block in the target too
        auto source = scanstest::filledPlane(100, 70, 0);
        // Not a multiple of 64, so source tiles straddle target tiles. The source covers columns
        // 60 to 159 and rows 10 to 79, which sets the corners checked below.
        source->offset = {60, 10};
        for (int32_t y = 0; y < 70; ++y)
            for (int32_t x = 0; x < 100; ++x) source->setPixel({x, y}, c.source, false);
        source->opacity = c.opacity;
        mergeCoverage(*target, *source, true, nullptr, c.cap);
        EXPECT_NEAR(target->getPixel({60, 10}), c.want, 2.0);
        EXPECT_NEAR(target->getPixel({159, 79}), c.want, 2.0);
        EXPECT_EQ(target->getPixel({59, 10}), c.below);   // left of the source
        EXPECT_EQ(target->getPixel({60, 9}), c.below);    // above it
        EXPECT_EQ(target->getPixel({3, 3}), 0x0101);      // far away
        EXPECT_EQ(target->getPixel({199, 99}), c.below);  // beyond its right and bottom
    }
}

TEST(MergeCoverage, TileRangeAndGuards) {
    auto source = scanstest::filledPlane(128, 128, 0xFFFF);
    source->setPixel({0, 0}, 0xFFFE, false);  // samples, not only a uniform value
    {
        auto target = scanstest::filledPlane(128, 128, 0);
        BoundRect range;
        // The source's grid is 2 x 2, so the right bound 5 runs past its last column, 1, and must
        // be clipped.
        range.set(1, 0, 5, 0, false);  // only tile (1, 0) of the source's grid
        mergeCoverage(*target, *source, false, &range, 0xFFFF);
        EXPECT_EQ(target->getPixel({64, 0}), 0xFFFF);
        EXPECT_EQ(target->getPixel({127, 63}), 0xFFFF);
        EXPECT_EQ(target->getPixel({63, 0}), 0);
        EXPECT_EQ(target->getPixel({64, 64}), 0);
    }
    {
        auto target = scanstest::filledPlane(128, 128, 0);
        BoundRect range;
        range.set(4, 4, 6, 6, false);  // outside the grid
        mergeCoverage(*target, *source, false, &range, 0xFFFF);
        // Sample (64, 64) lies in the last tile, (1, 1), where a range wrongly clamped into the
        // grid would land.
        EXPECT_EQ(target->getPixel({64, 64}), 0);
    }
    {
        auto target = scanstest::filledPlane(128, 128, 0);
        target->setEditable(false);
        mergeCoverage(*target, *source, false, nullptr, 0xFFFF);
        EXPECT_EQ(target->getPixel({64, 64}), 0);
    }
}
