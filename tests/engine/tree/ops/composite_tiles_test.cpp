/*
 * Checks the colour and opacity tiles that readCompositeTiles produces for groups and single
 * layers, and the render cache behind it. Reads go through compositeAt, which returns one 64 x 64
 * tile at an origin; the tests then compare it with blend formulas, with read counters, or with
 * the same tree read by another route. Cached results depend on the shared tile group pool, which
 * the fixture sets to 20 before each test. Changes to trees that were already composited are made
 * through setters and checked writes, so that a later read shows them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine/bitmap/planes/bitmap_cache.h"
#include "engine/bitmap/runtime/slot_ring.h"
#include "engine/tree/ops/composite_tiles.h"
#include "engine/tree/ops/render_cache.h"
#include "engine/tree/ops/tree_ops_support.h"
#include "engine/tree/scans/tree_services.h"

using namespace JQ;
using namespace treeopstest;

namespace {

struct Composed {
    TileList tiles;
    PixBlk16 opacity;
};
Composed compositeAt(FBitmap& node, IntPoint origin) {
    Composed c;
    readCompositeTiles(node, c.tiles, c.opacity, origin);
    return c;
}

// A solid colour that counts the tile reads made of it.
class CountingColor : public FBitmapSimpleColor {
  public:
    using FBitmapSimpleColor::FBitmapSimpleColor;
    int reads = 0;
    void getTiles(TileList& out, IntPoint origin) override {
        // Counted before the read is passed on, so the tiles are those of a plain solid colour and
        // a layer skipped by the compositor stays at 0.
        ++reads;
        FBitmapSimpleColor::getTiles(out, origin);
    }
};

class CompositeTiles : public ::testing::Test {
  protected:
    void SetUp() override {
        installTreeServices();
        installPatternTables();
        tileGroupCache().resize(20);
    }
};

TEST_F(CompositeTiles, TwoColourLayersBlendByModeAndOpacity) {
    struct Case {
        int32_t mode;
        uint16_t opacity;
        uint16_t want[3];
    };
    // Lower (40000, 20000, 0), upper (10000, 50000, 65535).
    const Case cases[] = {
        {1, 0xFFFF, {10000, 50000, 65535}},
        {1,
         0x8000,
         {lerp(40000, 10000, 0x8000), lerp(20000, 50000, 0x8000), lerp(0, 65535, 0x8000)}},
        {2, 0xFFFF, {product(40000, 10000), product(20000, 50000), 0}},
        {4,
         0xFFFF,
         {static_cast<uint16_t>(65535 - product(25535, 55535)),
          static_cast<uint16_t>(65535 - product(45535, 15535)), 65535}},
    };
    // Mode 4 multiplies the complements: the first channel has 65535 - 40000 = 25535 and 65535 -
    // 10000 = 55535, and their product is taken from 65535. In the third channel the upper
    // complement is 0, which leaves 65535. Mode 2 gives 0 there, since the lower layer has 0.
    for (const Case& c : cases) {
        TestGroup group(128, 128);
        group.appendChild(owned(colorLayer(128, 128, 40000, 20000, 0)), false);
        auto upper = colorLayer(128, 128, 10000, 50000, 65535);
        upper->composeMode = c.mode;
        upper->opacity = c.opacity;
        group.appendChild(owned(std::move(upper)), false);
        const Composed out = compositeAt(group, {64, 0});
        ASSERT_EQ(out.tiles.size(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(out.tiles[i].getPix(5, 7), c.want[i])
                << "mode " << c.mode << " channel " << i;
        EXPECT_TRUE(out.opacity.isUniform(0xFFFF));
    }
}

TEST_F(CompositeTiles, MissedOrHiddenContentAnswersEmptyOpacity) {
    auto layer = colorLayer(50, 50, 1, 2, 3);
    // Marker contents: two tiles, the first at 777, with the opacity preset to full. A tile at x =
    // 64 lies beyond the layer's last column 49, so just the opacity may change.
    TileList out;
    out.resize(2);
    out[0] = PixBlk16(777);
    PixBlk16 opacity(0xFFFF);
    readCompositeTiles(*layer, out, opacity, {64, 0});
    EXPECT_TRUE(opacity.isUniform(0));
    EXPECT_EQ(out.size(), 2) << "out is left as it was";
    EXPECT_TRUE(out[0].isUniform(777));

    TestGroup group(128, 128);
    for (int k = 0; k < 3; ++k) {
        auto hidden = colorLayer(128, 128, 9, 9, 9);
        hidden->visible = 0;
        group.appendChild(owned(std::move(hidden)), false);
    }
    EXPECT_TRUE(compositeAt(group, {0, 0}).opacity.isUniform(0));
}

TEST_F(CompositeTiles, OpaqueNormalChildHidesWhatLiesBelowUnread) {
    TestGroup group(128, 128);
    auto* below = std::make_unique<CountingColor>(FColor16{1, 2, 3, 0xFFFF}).release();
    group.appendChild(below, false);
    auto* cover = std::make_unique<CountingColor>(FColor16{4, 5, 6, 0xFFFF}).release();
    group.appendChild(cover, false);
    // Two origins on the tile grid and one off it, so covering has to work on the cached and on
    // the uncached path.
    for (IntPoint origin : {IntPoint{0, 0}, IntPoint{64, 64}, IntPoint{30, 10}}) {
        const Composed out = compositeAt(group, origin);
        EXPECT_TRUE(out.tiles[0].isUniform(4));
    }
    EXPECT_EQ(below->reads, 0);
    EXPECT_GT(cover->reads, 0);
    // Tile {0, 0} was composited above and may be cached; the new mode has to make that result
    // invalid, or the lower layer would stay unread.
    cover->setComposeMode(2);
    compositeAt(group, {0, 0});
    EXPECT_GT(below->reads, 0) << "another mode lets the lower child show";
}

// Guarded writes into any element reach the cache: the next composite shows them.
TEST_F(CompositeTiles, CachedCompositeFollowsWritesIntoItsLayers) {
    TestGroup group(128, 128);
    group.appendChild(owned(rgbLayer(128, 128, 1000, 2000, 3000)), false);
    auto middle = rgbLayer(128, 128, 0, 0, 0);
    // With zero opacity the black middle layer doesn't show at first; one pixel of it is uncovered
    // later through its opacity plane.
    middle->opequePlane->fill(PixVec(uint16_t{0}), 0);
    group.appendChild(owned(std::move(middle)), false);
    auto top = colorLayer(128, 128, 9, 9, 9);
    top->opacity = 0x4000;
    group.appendChild(owned(std::move(top)), false);
    // Positions are local to the tile at (64, 64), so (5, 5) here is the group's point (69, 69),
    // where the first write below lands.
    const auto red = [&](IntPoint p) {
        return compositeAt(group, {64, 64}).tiles[0].getPix(p.x, p.y);
    };

    const uint16_t before = red({5, 5});
    EXPECT_EQ(before, lerp(1000, 9, 0x4000));
    PixVec colour;
    for (uint16_t v : {uint16_t{50000}, uint16_t{0}, uint16_t{0}}) colour.add(v);
    group.child(0)->putColorChecked({69, 69}, colour, true);
    EXPECT_EQ(red({5, 5}), lerp(50000, 9, 0x4000)) << "a write into the bottom layer";
    EXPECT_EQ(red({6, 5}), before);
    group.child(1)->opequePlane->putPixelChecked({70, 69}, 0xFFFF, true);
    EXPECT_EQ(red({6, 5}), lerp(0, 9, 0x4000)) << "a write into a layer's opacity plane";
    group.child(2)->setOpacity(0);
    EXPECT_EQ(red({5, 5}), 50000) << "an attribute of the top layer";
}

// Walks the cache row of each tile and each entry in it. One entry in use is enough, so the answer
// says that something was cached but not for which tile.
bool anyEntryInUse(FBitmap& node) {
    auto& rows = renderCacheOf(node);
    for (int32_t y = 0; y < rows.rows(); ++y)
        for (int32_t x = 0; x < rows.columns(); ++x)
            for (int i = 0; i < RenderCacheRow::kEntries; ++i)
                if (rows.cell(x, y)->entry(i).inUse) return true;
    return false;
}

TEST_F(CompositeTiles, OnlyRgbCompositesAreCachedAndOnlyOnTheGrid) {
    struct Case {
        int32_t model;
        IntPoint origin;
        bool cached;
    };
    const Case cases[] = {
        {FColorValue::modelRgb, {64, 0}, true},
        {FColorValue::modelRgb, {65, 0}, false},
        {FColorValue::modelGrey, {64, 0}, false},
        {FColorValue::modelCmyk, {64, 0}, false},
    };
    for (const Case& c : cases) {
        TestGroup group(128, 128, c.model);
        auto lower = plane16(128, 128, 0x4000);
        paintRect(*lower, 3, 3, 90, 40, 0x9000);
        group.appendChild(owned(std::move(lower)), false);
        auto upper = colorLayer(100, 100, 500, 600, 700);
        upper->opacity = 0x6000;
        group.appendChild(owned(std::move(upper)), false);
        compositeAt(group, c.origin);
        EXPECT_EQ(anyEntryInUse(group), c.cached) << "model " << c.model << " x " << c.origin.x;
    }
}

// Differences of two composites of the same tile, sample by sample.
struct Difference {
    int32_t largest = 0;
    bool shape = true;  // same number of channels
};
// Differing channel counts end the comparison with largest still 0, so a caller has to check shape
// as well as largest.
Difference compare(const TileSamples& a, const TileSamples& b) {
    Difference d;
    if (a.channels.size() != b.channels.size()) {
        d.shape = false;
        return d;
    }
    // Skips a sample when both opacities are 0; covered on one side only, it still counts. The
    // index runs over the opacities too, so each channel needs as many samples as they have.
    const auto widen = [&](const std::vector<uint16_t>& x, const std::vector<uint16_t>& y) {
        for (size_t i = 0; i < x.size(); ++i) {
            // Colour under no coverage carries no meaning.
            if (a.opacity[i] == 0 && b.opacity[i] == 0) continue;
            d.largest = std::max(d.largest, std::abs(int32_t{x[i]} - int32_t{y[i]}));
        }
    };
    widen(a.opacity, b.opacity);
    for (size_t c = 0; c < a.channels.size(); ++c) widen(a.channels[c], b.channels[c]);
    return d;
}

// The same composite read on the grid (cached), off the grid and with no cache at all.
TEST_F(CompositeTiles, RandomTreesCompositeAlikeWithAndWithoutTheCacheAndOffTheGrid) {
    int32_t resegmentedLargest = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        // Equal seeds give equal trees. Grid reads go to tree and shifted reads to fresh, so the
        // two routes don't share cache entries.
        TreeDice dice(seed), twin(seed);
        auto tree = dice.folder(192, 192, 2);
        auto fresh = twin.folder(192, 192, 2);
        for (int32_t ty = 0; ty < 3; ++ty) {
            for (int32_t tx = 0; tx < 3; ++tx) {
                const IntPoint origin{tx * 64, ty * 64};
                const Composed first = compositeAt(*tree, origin);
                const Composed again = compositeAt(*tree, origin);
                const TileSamples want = samplesOf(first.tiles, first.opacity);
                const Difference hit = compare(samplesOf(again.tiles, again.opacity), want);
                EXPECT_TRUE(hit.shape && hit.largest == 0)
                    << "seed " << seed << " tile " << tx << "," << ty << " cached differs by "
                    << hit.largest;
                // Off the grid: four shifted tiles cover this one, read sample by sample.
                TileSamples shifted = want;
                for (int32_t qy = 0; qy < 2; ++qy)
                    for (int32_t qx = 0; qx < 2; ++qx) {
                        // Along x the tiles start at -37 and 27 from the origin and cover -37 to
                        // 26 and 27 to 90; along y they start at -21 and 43. Together they reach
                        // each of the 64 x 64 samples once.
                        const IntPoint at{origin.x - 37 + 64 * qx, origin.y - 21 + 64 * qy};
                        const Composed off = compositeAt(*fresh, at);
                        for (int y = 0; y < 64; ++y)
                            for (int x = 0; x < 64; ++x) {
                                const int32_t gx = at.x + x - origin.x, gy = at.y + y - origin.y;
                                if (gx < 0 || gy < 0 || gx >= 64 || gy >= 64) continue;
                                const int i = gy * 64 + gx;
                                shifted.opacity[i] = off.opacity.getPix(x, y);
                                // A shifted tile may come back with fewer channels than the grid
                                // tile; those missing count as 0, which compare ignores where the
                                // opacity is 0 on both sides.
                                for (size_t c = 0; c < shifted.channels.size(); ++c)
                                    shifted.channels[c][i] =
                                        c < static_cast<size_t>(off.tiles.size())
                                            ? off.tiles[c].getPix(x, y)
                                            : 0;
                            }
                    }
                const Difference off = compare(shifted, want);
                EXPECT_TRUE(off.shape && off.largest == 0)
                    << "seed " << seed << " tile " << tx << "," << ty << " off the grid differs by "
                    << off.largest;
            }
        }
        // A change in one layer: the cached tree recomposites around it in segments.
        const int32_t k = tree->childCount() / 2;
        for (FBitmap* t : {tree.get(), fresh.get()}) {
            FBitmap* c = t->child(k);
            // Both trees get the same change, through the setter so that cached composites notice
            // it: 65535 becomes 32767 + 1000 = 33767.
            c->setOpacity(static_cast<uint16_t>(c->opacity / 2 + 1000));
        }
        tileGroupCache().resize(0);
        tileGroupCache().resize(20);
        // Built again from the seed, so the layer still has its first opacity; it takes the
        // changed value from fresh instead of being halved itself. Its tiles are read once each,
        // so there is no earlier composite to reuse.
        TreeDice third(seed);
        auto uncached = third.folder(192, 192, 2);
        uncached->child(k)->setOpacity(fresh->child(k)->opacity);
        for (int32_t ty = 0; ty < 3; ++ty)
            for (int32_t tx = 0; tx < 3; ++tx) {
                const IntPoint origin{tx * 64, ty * 64};
                compositeAt(*tree, origin);  // the first pass after the change stores segments
            }
        for (int32_t ty = 0; ty < 3; ++ty)
            for (int32_t tx = 0; tx < 3; ++tx) {
                const IntPoint origin{tx * 64, ty * 64};
                const Composed cached = compositeAt(*tree, origin);
                const Composed plain = compositeAt(*uncached, origin);
                const Difference d = compare(samplesOf(cached.tiles, cached.opacity),
                                             samplesOf(plain.tiles, plain.opacity));
                EXPECT_TRUE(d.shape);
                resegmentedLargest = std::max(resegmentedLargest, d.largest);
            }
    }
    // Segments join in another order than one pass over the children: rounding only.
    EXPECT_LE(resegmentedLargest, 2);
    // Puts the measured value into the test report, so a rise within the limit can be seen too.
    RecordProperty("resegmentedLargestDifference", resegmentedLargest);
}

}  // namespace
