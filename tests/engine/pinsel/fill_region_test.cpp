// The region fill and the colour-range selection against references written here: a
// four-neighbour breadth-first fill, the edge estimate as an exact ratio, the soft ramp.

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "engine/bitmap/planes/fbitmap16.h"
#include "engine/bitmap/runtime/jq_err.h"
#include "engine/pinsel/fill/color_range.h"
#include "engine/pinsel/fill/region_fill.h"
#include "tests/engine/pinsel/engine_support.h"

namespace {

using namespace pinseltest;

// Reference: the pixels reachable from the seed through four-neighbour steps over pixels that
// satisfy the predicate.
std::vector<uint8_t> fillBfs(int32_t w, int32_t h, IntPoint seed,
                             const std::function<bool(int32_t, int32_t)>& inside) {
    std::vector<uint8_t> seen(static_cast<size_t>(w) * h, 0);
    // A seed that fails the predicate gives an all-zero map.
    if (!inside(seed.x, seed.y)) return seen;
    std::deque<IntPoint> queue{seed};
    seen[static_cast<size_t>(seed.y) * w + seed.x] = 1;
    while (!queue.empty()) {
        const IntPoint p = queue.front();
        queue.pop_front();
        const IntPoint next[4] = {{p.x - 1, p.y}, {p.x + 1, p.y}, {p.x, p.y - 1}, {p.x, p.y + 1}};
        for (const IntPoint n : next) {
            if (n.x < 0 || n.y < 0 || n.x >= w || n.y >= h) continue;
            uint8_t& s = seen[static_cast<size_t>(n.y) * w + n.x];
            // The bounds check has to come first, because s refers into the map. A pixel is marked
            // when it is queued, not when it is taken out, so two neighbours cannot queue it twice
            // and the loop ends after at most w * h pixels.
            if (s || !inside(n.x, n.y)) continue;
            s = 1;
            queue.push_back(n);
        }
    }
    return seen;
}

std::unique_ptr<FBitmap16Bit> plane(int32_t w, int32_t h) {
    return std::make_unique<FBitmap16Bit>(w, h, 0);
}

// A two-colour image over several tiles: large blocks (so whole tiles fill at once), a
// one-pixel line along a tile border, and scattered dots.
struct TwoColour {
    // Neither side is a multiple of the 64-pixel tile: the last tile column is 8 pixels wide and
    // the last tile row 22 high, so partly used tiles are covered too.
    static constexpr int32_t W = 200;
    static constexpr int32_t H = 150;
    const FColor16 a{0x9000, 0x9000, 0x9000, 0xFFFF};
    const FColor16 b{0x2000, 0x4000, 0x1000, 0xFFFF};
    Doc doc{W, H, FColor16(0x9000, 0x9000, 0x9000, 0xFFFF)};
    std::vector<uint8_t> isB = std::vector<uint8_t>(W * H, 0);

    // The lambda writes each dot to the layer and to isB together. The reference reads only isB,
    // so a change to the image has to go through paint or the two sides stop describing the same
    // picture.
    TwoColour() {
        std::mt19937 rng(7);
        auto paint = [&](int32_t x, int32_t y) {
            doc.layer->setColor({x, y}, PixVec(b), false);
            isB[y * W + x] = 1;
        };
        // The wall and the line at y = 100 cut the left 64 columns into two closed areas, which
        // the seeds (5, 5) and (5, 120) fill separately. Wall and line touch at (64, 100), so the
        // seed (64, 3) selects both: 150 + 64 = 214 pixels.
        for (int32_t y = 0; y < H; ++y) paint(64, y);  // a wall along the border of tile column 1
        for (int32_t x = 0; x < 64; ++x) paint(x, 100);
        // Dots may coincide, and the order in which the two arguments draw from rng is
        // unspecified. Neither matters, since isB records whatever pixel was really painted.
        for (int32_t i = 0; i < 600; ++i) paint(130 + rng() % 70, rng() % H);
        for (int32_t y = 10; y < 20; ++y)
            for (int32_t x = 150; x < 190; ++x) paint(x, y);
    }
    bool classA(int32_t x, int32_t y) const { return !isB[y * W + x]; }
};

// With tolerance 0 and edge width 0 the result must be strictly 0 or 0xFFFF, so every pixel can be
// compared exactly with the reference.
TEST(FillRegion, HardFillEqualsBreadthFirstReference) {
    TwoColour img;
    const IntPoint seeds[] = {{5, 5}, {5, 120}, {100, 60}, {64, 3}, {199, 149}, {160, 15}};
    for (const IntPoint seed : seeds) {
        auto out = plane(TwoColour::W, TwoColour::H);
        ASSERT_TRUE(fillConnectedRegion(*out, *img.doc.layer, seed, 0, 0, nullptr, nullptr, nullptr,
                                        nullptr, nullptr));
        // The predicate follows the colour under the seed, so seeds on ink, such as (64, 3) and
        // (160, 15), are checked the same way as seeds on the ground.
        const bool seedA = img.classA(seed.x, seed.y);
        const auto want = fillBfs(TwoColour::W, TwoColour::H, seed,
                                  [&](int32_t x, int32_t y) { return img.classA(x, y) == seedA; });
        // Mismatches are counted so that a broken fill reports one number per seed instead of up
        // to 30000 failures.
        int32_t wrong = 0;
        for (int32_t y = 0; y < TwoColour::H; ++y)
            for (int32_t x = 0; x < TwoColour::W; ++x)
                wrong += out->getPixel({x, y}) != (want[y * TwoColour::W + x] ? 0xFFFF : 0);
        EXPECT_EQ(wrong, 0) << "seed " << seed.x << "," << seed.y;
    }
}

// The clip lies in a part of the image without ink, so it alone bounds the fill. A seed outside
// the clip, or at x = 200 where the last column is 199, has to return false.
TEST(FillRegion, ClipLimitsTheFillAndASeedOutsideIsRefused) {
    TwoColour img;
    BoundRect clip;
    clip.set(10, 10, 40, 30, false);
    auto out = plane(TwoColour::W, TwoColour::H);
    ASSERT_TRUE(fillConnectedRegion(*out, *img.doc.layer, {20, 20}, 0, 0, &clip, nullptr, nullptr,
                                    nullptr, nullptr));
    for (int32_t y = 0; y < TwoColour::H; ++y)
        for (int32_t x = 0; x < TwoColour::W; ++x)
            ASSERT_EQ(out->getPixel({x, y}), clip.contains({x, y}) ? 0xFFFF : 0) << x << "," << y;
    EXPECT_FALSE(fillConnectedRegion(*out, *img.doc.layer, {50, 20}, 0, 0, &clip, nullptr, nullptr,
                                     nullptr, nullptr));
    EXPECT_FALSE(fillConnectedRegion(*out, *img.doc.layer, {TwoColour::W, 0}, 0, 0, nullptr,
                                     nullptr, nullptr, nullptr, nullptr));
}

// A tile whose data is null stands for 4096 samples equal to value. The 300 x 140 plane has 5 x 3
// tiles, and those at x = 256 and y = 128 reach past its edge. They must collapse to one value as
// well, so the fill may not leave a remainder of zeros there.
TEST(FillRegion, WholeLayerFillLeavesEveryTileUniform) {
    Doc doc(300, 140);
    auto out = plane(300, 140);
    ASSERT_TRUE(fillConnectedRegion(*out, *doc.layer, {150, 70}, 8192, 2, nullptr, nullptr, nullptr,
                                    nullptr, nullptr));
    for (int32_t y = 0; y < 140; y += 64) {
        for (int32_t x = 0; x < 300; x += 64) {
            PixBlk16 t;
            out->readTile16(t, {x, y});
            EXPECT_EQ(t.data, nullptr) << x << "," << y;
            EXPECT_EQ(t.value, 0xFFFF) << x << "," << y;
        }
    }
}

// x x 65535 / y as a real number; the table path may lose one or two counts.
double exactRatio(double x, double y) {
    // The first branch caps the share at full and also catches y = 0, which would otherwise divide
    // by zero.
    return x >= y ? 65535.0 : x * 65535.0 / y;
}

// a and r are the opacities of pixel and reference. In the lighter case the complements 15535 and
// 45535 give about 22358. A reference of opacity 0 yields 0 even for equal colours, while an
// opaque pixel against a reference of opacity 0x4000 yields full coverage although the colours
// differ.
TEST(FillRegion, EdgeCoverageIsTheShareOfTheReference) {
    struct Case {
        std::vector<uint16_t> pixel, ref;
        uint16_t a, r;
        double want;
    } cases[] = {
        {{32768}, {65535}, 0xFFFF, 0xFFFF, exactRatio(32768, 65535)},
        {{20000}, {40000}, 0xFFFF, 0xFFFF, exactRatio(20000, 40000)},
        {{0}, {40000}, 0xFFFF, 0xFFFF, 0},
        // Lighter than the reference: read against white (the complements).
        {{50000}, {20000}, 0xFFFF, 0xFFFF, exactRatio(65535 - 50000, 65535 - 20000)},
        // The channel furthest from the reference decides.
        {{65535, 30000, 65535}, {65535, 60000, 65535}, 0xFFFF, 0xFFFF, exactRatio(30000, 60000)},
        {{1000}, {1000}, 0xFFFF, 0xFFFF, 65535},
        {{0}, {0}, 0xFFFF, 0xFFFF, 65535},
        {{40000}, {40000}, 0xFFFF, 0, 0},
        // Half-transparent pixel of the reference colour: about half.
        {{65535}, {65535}, 0x8000, 0xFFFF, exactRatio(32767, 65535)},
        {{1000}, {2000}, 0xFFFF, 0x4000, 65535},
    };
    for (const Case& c : cases) {
        PixVec p, r;
        for (uint16_t v : c.pixel) p.add(v);
        for (uint16_t v : c.ref) r.add(v);
        EXPECT_NEAR(edgeCoverage(p, c.a, r, c.r), c.want, 2.0) << c.pixel[0] << " vs " << c.ref[0];
    }
    // A pixel without channels has nothing to compare and gives 0, even with both opacities full.
    EXPECT_EQ(edgeCoverage(PixVec(), 0xFFFF, PixVec(uint16_t{5}), 0xFFFF), 0);
}

// A grey square of 40000 on a ground of 20000: the ground pixels next to it get the edge
// estimate (about one half), an inner corner twice combined, nothing further out.
TEST(FillRegion, EdgeWidthShadesTheBorder) {
    auto layer = plane(40, 40);
    layer->fill(PixVec(uint16_t{20000}), 0);
    // Leaving out the lower right quarter creates the inner corner: (20, 20) stays ground but
    // touches the filled pixels (19, 20) and (20, 19).
    for (int32_t y = 10; y < 30; ++y)
        for (int32_t x = 10; x < 30; ++x)
            if (!(x >= 20 && y >= 20)) layer->setPixel({x, y}, 40000, false);  // an L shape
    PixVec ground(uint16_t{20000}), square(uint16_t{40000});
    // One visit gives 32767.5. A second visit adds the same share of what is still uncovered,
    // 32767.5 + 16383.75 = 49151.25, so repeated visits approach full coverage without passing it.
    const double once = exactRatio(20000, 40000);
    const double twice = once + once * (65535 - once) / 65535;

    auto hard = plane(40, 40);
    ASSERT_TRUE(fillConnectedRegion(*hard, *layer, {12, 12}, 0, 0, nullptr, nullptr, nullptr,
                                    nullptr, nullptr));
    EXPECT_EQ(hard->getPixel({9, 15}), 0);

    auto soft = plane(40, 40);
    ASSERT_TRUE(fillConnectedRegion(*soft, *layer, {12, 12}, 0, 1, nullptr, nullptr, nullptr,
                                    nullptr, nullptr));
    EXPECT_EQ(soft->getPixel({15, 15}), 0xFFFF);
    EXPECT_NEAR(soft->getPixel({9, 15}), once, 2);    // straight edge, one visit
    EXPECT_NEAR(soft->getPixel({20, 20}), twice, 3);  // inner corner, two visits
    EXPECT_EQ(soft->getPixel({8, 15}), 0);
    EXPECT_EQ(soft->getPixel({9, 9}), 0);  // the outer corner touches no filled pixel

    auto fringe = plane(40, 40);
    // Width 2 reaches one pixel further than width 1: x = 9 is the first step outside the shape, x
    // = 8 the second and fainter one, and x = 7 must stay empty.
    ASSERT_TRUE(fillConnectedRegion(*fringe, *layer, {12, 12}, 0, 2, nullptr, nullptr, nullptr,
                                    nullptr, nullptr));
    EXPECT_GT(fringe->getPixel({8, 15}), 0);
    EXPECT_LT(fringe->getPixel({8, 15}), fringe->getPixel({9, 15}));
    EXPECT_EQ(fringe->getPixel({7, 15}), 0);
}

// The plane starts fully transparent and gets random pixels of 0, 0x3000 or 0x6000. The tolerance
// is inclusive, so 0x3000 is still filled and only 0x6000 blocks. The layer's colour takes no part
// in the expected result.
TEST(FillRegion, TransparentSeedFillsByOpacity) {
    Doc doc(100, 80);
    doc.layer->newOpeque(0, 16);
    FBitmap& opacity = *doc.layer->opequePlane;
    std::mt19937 rng(3);
    for (int32_t i = 0; i < 900; ++i)
        opacity.setPixel({int32_t(rng() % 100), int32_t(rng() % 80)},
                         static_cast<uint16_t>(rng() % 3 * 0x3000), false);
    const uint16_t tolerance = 0x3000;
    auto out = plane(100, 80);
    ASSERT_TRUE(fillConnectedRegion(*out, *doc.layer, {0, 0}, tolerance, 0, nullptr, nullptr,
                                    nullptr, nullptr, nullptr));
    const auto want = fillBfs(100, 80, {0, 0}, [&](int32_t x, int32_t y) {
        return opacity.getPixel({x, y}) <= tolerance;
    });
    for (int32_t y = 0; y < 80; ++y)
        for (int32_t x = 0; x < 100; ++x)
            ASSERT_EQ(out->getPixel({x, y}), want[y * 100 + x] ? 0xFFFF : 0) << x << "," << y;
}

// A seed inside the layer that does not match the passed reference is not a refusal: the call
// returns true and leaves the seed pixel at 0, unlike a seed outside the clip or the layer.
TEST(FillRegion, SeedOutsideTheGivenReferenceFillsNothing) {
    Doc doc(50, 50);
    auto out = plane(50, 50);
    const PixVec far(FColor16(0xF000, 0xF000, 0xF000, 0xFFFF));
    const uint16_t opaque = 0xFFFF;
    EXPECT_TRUE(fillConnectedRegion(*out, *doc.layer, {5, 5}, 100, 2, nullptr, nullptr, &far,
                                    &opaque, nullptr));
    EXPECT_EQ(out->getPixel({5, 5}), 0);
}

// Throws at exactly the fiftieth tick, so a scan that went on ticking afterwards would show in the
// count.
struct CancelClock : FBitmap::Clock {
    int32_t ticks = 0;
    int32_t ends = 0;
    void tickBusy() override {
        if (++ticks == 50) throwError(errCancelled);
    }
    void endBusy() override { ++ends; }
};

TEST(FillRegion, CancelEndsTheScanWithFalse) {
    Doc doc(100, 100);
    // Only the tile at (0, 0) lies wholly inside the 100 x 100 layer, and this dot makes it
    // non-uniform.
    doc.layer->setColor({50, 50}, PixVec(FColor16(0, 0, 0, 0xFFFF)), false);  // no whole tiles
    auto out = plane(100, 100);
    CancelClock clock;
    EXPECT_FALSE(fillConnectedRegion(*out, *doc.layer, {10, 10}, 0, 0, nullptr, &clock, nullptr,
                                     nullptr, nullptr));
    // No tick may follow the throw, and endBusy must still run once although the scan was left by
    // an exception.
    EXPECT_EQ(clock.ticks, 50);
    EXPECT_EQ(clock.ends, 1);
}

TEST(ColorRange, SoftMarginIsALinearRamp) {
    // 8192 tolerance, 2048 softness: full up to 8192, none from 10240, a straight line between.
    for (int32_t h = 0; h <= 12000; h += 7) {
        // At h = 9100 the ramp gives 65535 * 1140 / 2048, about 36479. One unit of h is worth
        // about 32 counts, so the margin of 1.0 also exposes a ramp shifted by a single step.
        const double want = h <= 8192 ? 65535 : h >= 10240 ? 0 : 65535.0 * (10240 - h) / 2048;
        ASSERT_NEAR(softRangeTest(h, 8192, 2048), want, 1.0) << h;
    }
}

TEST(ColorRange, SelectsEveryPixelNearTheReference) {
    // A grey layer of 256 x 70 whose value grows by 64 per column, with holes of opacity 0.
    auto layer = plane(256, 70);
    layer->newOpeque(0xFFFF, 16);
    // With the reference 4000, columns 0 to 190 are within 8192 and selected fully, 191 to 222 lie
    // on the ramp, and from 223 on nothing is selected.
    for (int32_t y = 0; y < 70; ++y)
        for (int32_t x = 0; x < 256; ++x)
            layer->setPixel({x, y}, static_cast<uint16_t>(x * 64), false);
    for (int32_t x = 0; x < 256; x += 9) layer->opequePlane->setPixel({x, 5}, 0, false);
    auto out = plane(256, 70);
    const uint16_t ref = 4000;
    ASSERT_TRUE(selectColorRange(*out, *layer, PixVec(ref), 0xFFFF, 8192, 2048, nullptr, nullptr));
    for (int32_t y = 0; y < 70; ++y) {
        for (int32_t x = 0; x < 256; ++x) {
            const int32_t h = std::abs(x * 64 - ref);
            double want = h <= 8192 ? 65535 : h >= 10240 ? 0 : 65535.0 * (10240 - h) / 2048;
            // Against an opaque reference a hole is left out even where its colour matches.
            if (y == 5 && x % 9 == 0) want = 0;
            ASSERT_NEAR(out->getPixel({x, y}), want, 1.0) << x << "," << y;
        }
    }
    // A transparent reference selects by opacity: holes fully, opaque pixels not.
    auto byOpacity = plane(256, 70);
    // Column 10 holds 640, well within the tolerance of 4000, yet it must give 0: with reference
    // opacity 0 the colour no longer counts.
    ASSERT_TRUE(selectColorRange(*byOpacity, *layer, PixVec(ref), 0, 8192, 2048, nullptr, nullptr));
    EXPECT_EQ(byOpacity->getPixel({9, 5}), 0xFFFF);
    EXPECT_EQ(byOpacity->getPixel({10, 5}), 0);
}

}  // namespace
