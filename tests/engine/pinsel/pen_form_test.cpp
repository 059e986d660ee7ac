// The brush tip form: the cone tip, its prepared copies (sub-pixel, size variants, sparse list),
// dab placement, density and jitter, spacing, the straight line of dabs and the block guard.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "engine/bitmap/planes/fbitmap16.h"
#include "engine/bitmap/runtime/jq_err.h"
#include "engine/bitmap/runtime/mem_arc.h"
#include "engine/pinsel/engine.h"
#include "engine/pinsel/pen/form_pen.h"

namespace JQ::Pinsel {
namespace {

// The cone written out independently: 65535 - trunc(e x 65535 / r) inside the radius.
uint16_t coneSample(float r, int32_t x, int32_t y) {
    const double dx = x - r + 0.5;
    const double dy = y - r + 0.5;
    const double e = std::sqrt(dx * dx + dy * dy);
    return e <= r ? static_cast<uint16_t>(65535 - static_cast<int32_t>(e * 65535 / r)) : 0;
}

// Replaces the form's tip by a uniform square so that scaled samples equal the level exactly.
void useUniformTip(FormPen& pen, int32_t side, uint16_t value) {
    pen.tipPlane = std::make_unique<FBitmap16Bit>(side, side, 1);
    for (int32_t y = 0; y < side; ++y)
        for (int32_t x = 0; x < side; ++x) pen.tipPlane->setPixel({x, y}, value, false);
    pen.rebuildTips(false);
}

TEST(PenTip, ConeSamplesFollowTheFormula) {
    for (const float r : {0.5f, 1.5f, 4.0f, 16.0f, 7.25f}) {
        FormPen pen(r);
        const auto n = static_cast<int32_t>(2 * r);
        ASSERT_EQ(pen.tipSamples.width, n) << r;
        ASSERT_EQ(pen.tipSamples.height, n) << r;
        for (int32_t y = 0; y < n; ++y) {
            for (int32_t x = 0; x < n; ++x) {
                const uint16_t want = r == 0.5f ? 65535 : coneSample(r, x, y);
                ASSERT_EQ(pen.tipSamples.at(x, y), want) << r << " at " << x << "," << y;
            }
        }
    }
}

TEST(PenTip, EdgeWidthIsTheShorterOuterRun) {
    FormPen cone(16.0f);
    // Row 0 of the 32-wide cone: |x - 15.5| < sqrt(16^2 - 15.5^2) = 3.97, x = 12 .. 19.
    EXPECT_EQ(cone.edgeWidth(), 8);

    FormPen pen(4.0f);
    useUniformTip(pen, 6, 65535);
    EXPECT_EQ(pen.edgeWidth(), 6);
    useUniformTip(pen, 6, 0);
    EXPECT_EQ(pen.edgeWidth(), 1);
}

TEST(PenTip, SmallTipsGetShiftedCopies) {
    FormPen pen(4.0f);
    ASSERT_EQ(pen.subPixelSteps, 16);
    ASSERT_EQ(pen.subPixelTips.size(), 256u);
    for (const ValueGrid& g : pen.subPixelTips) {
        ASSERT_EQ(g.width, 9);
        ASSERT_EQ(g.height, 9);
    }
    // Phase (px, py) lives at index i x v + j with py = i / v, px = j / v: index 8 is half a
    // pixel to the right, index 8 x 16 half a pixel down.
    const auto tip = [&](int32_t x, int32_t y) -> double {
        return (x < 0 || y < 0 || x >= 8 || y >= 8) ? 0.0 : coneSample(4.0f, x, y);
    };
    for (int32_t y = 0; y < 9; ++y) {
        for (int32_t x = 0; x < 9; ++x) {
            EXPECT_EQ(pen.subPixelTips[0].at(x, y), static_cast<uint16_t>(tip(x, y)));
            EXPECT_EQ(pen.subPixelTips[8].at(x, y),
                      static_cast<uint16_t>(tip(x - 1, y) * 0.5 + tip(x, y) * 0.5));
            EXPECT_EQ(pen.subPixelTips[8 * 16].at(x, y),
                      static_cast<uint16_t>(tip(x, y - 1) * 0.5 + tip(x, y) * 0.5));
        }
    }

    struct Case {
        float size;
        int32_t steps;
    };
    for (const Case c : {Case{17.0f, 3}, Case{18.5f, 3}, Case{10.0f, 10}, Case{21.0f, 0}}) {
        FormPen other(c.size);
        EXPECT_EQ(other.subPixelSteps, c.steps) << c.size;
    }
}

TEST(PenTip, SizeVariantsThinOutAboveFiftyPixels) {
    FormPen pen(100.0f);  // diameter 200: steps 20 .. 180
    ASSERT_EQ(pen.sizeVariants.size(), 9u);
    const uint8_t made[] = {1, 1, 1, 0, 1, 0, 0, 0, 1};  // 20, 40, 60, 100, 180
    for (size_t k = 0; k < 9; ++k) {
        EXPECT_EQ(pen.sizeVariantMade[k], made[k]) << k;
        if (made[k]) {
            EXPECT_EQ(pen.sizeVariants[k].width, static_cast<int32_t>(20 * (k + 1)));
        }
    }
    EXPECT_TRUE(FormPen(10.0f).sizeVariants.empty());
}

TEST(PenTip, OnlyTinyTipsAreSparse) {
    FormPen tiny(2.0f);  // 4 x 4 cone: 12 samples inside the radius
    EXPECT_TRUE(tiny.sparse);
    int32_t nonZero = 0;
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x) nonZero += coneSample(2.0f, x, y) != 0;
    EXPECT_EQ(static_cast<int32_t>(tiny.sparseSamples.size()), nonZero);
    EXPECT_FALSE(FormPen(4.0f).sparse);
}

TEST(PenDab, PlacementRoundsDownOnBothSidesOfZero) {
    Engine engine;
    FormPen pen(16.0f);
    FBitmap* bitmap = nullptr;
    uint16_t used = 0;
    pen.dabBitmap(nullptr, engine, {-0.5f, 2.25f}, bitmap, used, 65535, 0, 0.0f, 0);
    ASSERT_NE(bitmap, nullptr);
    // The tip's top-left lies trunc(size) left of and above the point's pixel (-1, 2).
    EXPECT_EQ(bitmap->offset.x, -1 - 16);
    EXPECT_EQ(bitmap->offset.y, 2 - 16);

    const TipPlacement at = FormPen::tipPlacement({-0.5f, 2.25f}, 16, 16, 16, 16);
    EXPECT_EQ(at.origin.x, -16);
    EXPECT_EQ(at.origin.y, -16);
    EXPECT_FLOAT_EQ(at.fx, 0.5f);
    EXPECT_FLOAT_EQ(at.fy, 0.25f);
}

TEST(PenDab, SamplesEqualTheConeAtWholePixels) {
    Engine engine;
    FormPen pen(8.0f);
    ValueGrid plane;
    IntPoint origin;
    uint16_t used = 0;
    pen.dab(nullptr, engine, {40.0f, 30.0f}, plane, origin, used, 65535, 0, 0.0f, 0);
    EXPECT_EQ(origin.x, -8);
    EXPECT_EQ(origin.y, -8);
    EXPECT_EQ(used, 65535);
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 16; ++x) ASSERT_EQ(plane.at(x, y), coneSample(8.0f, x, y));
}

TEST(PenDab, LowDensityJittersByTwoHundred) {
    Engine engine;
    FormPen pen(1.0f);
    useUniformTip(pen, 2, 65535);
    pen.block.density = 8000;
    FormPen::resetDabState();
    const int32_t want[] = {8000, 8200, 8000, 7800, 8000, 8200, 8000, 7800};
    for (const int32_t w : want) {
        ValueGrid plane;
        IntPoint origin;
        uint16_t used = 0;
        pen.dab(nullptr, engine, {5.0f, 5.0f}, plane, origin, used, 65535, 0, 0.0f, 0);
        EXPECT_EQ(plane.at(0, 0), w);
    }
    // Full density is never jittered; pressure scales the density when asked.
    pen.block.density = 65535;
    pen.pressureToOpacity = 1;
    ValueGrid plane;
    IntPoint origin;
    uint16_t used = 0;
    pen.dab(nullptr, engine, {5.0f, 5.0f}, plane, origin, used, 20000, 0, 0.0f, 0);
    EXPECT_EQ(used, 20000);
    // 20000 x 65535 = 19999 x 65536 + 45536: the dropped part is above one half, so 20000.
    EXPECT_EQ(plane.at(1, 1), 20000);
    FormPen::resetDabState();
}

TEST(PenDab, ZeroPressureWithPressureToSizeIsEmpty) {
    Engine engine;
    FormPen pen(8.0f);
    pen.pressureToSize = 1;
    ValueGrid plane;
    IntPoint origin;
    uint16_t used = 0;
    pen.dab(nullptr, engine, {3.0f, 3.0f}, plane, origin, used, 0, 0, 0.0f, 0);
    EXPECT_EQ(plane.width, 1);
    EXPECT_EQ(plane.height, 1);
    EXPECT_EQ(plane.at(0, 0), 0);
    // Half pressure gives about half the diameter.
    pen.dab(nullptr, engine, {3.0f, 3.0f}, plane, origin, used, 32768, 0, 0.0f, 0);
    EXPECT_GE(plane.width, 8);
    EXPECT_LE(plane.width, 10);
}

TEST(PenDab, HalfTipLeavesTheRotationCacheStale) {
    Engine engine;
    FormPen pen(12.0f);
    pen.setRotating(1);
    ASSERT_FALSE(pen.sparse);
    const float angle = 0.7f;
    const auto wholeDab = [&](FormPen& form) {
        ValueGrid plane;
        IntPoint origin;
        uint16_t used = 0;
        form.dab(nullptr, engine, {20.0f, 20.0f}, plane, origin, used, 65535, 0, angle, 0);
        return plane;
    };
    FormPen fresh(12.0f);
    fresh.setRotating(1);
    const ValueGrid want = wholeDab(fresh);

    wholeDab(pen);
    ValueGrid half;
    IntPoint origin;
    uint16_t used = 0;
    pen.dab(nullptr, engine, {20.0f, 20.0f}, half, origin, used, 65535, 0, angle, 1);
    const ValueGrid again = wholeDab(pen);
    ASSERT_EQ(again.width, want.width);
    ASSERT_EQ(again.height, want.height);
    int64_t halfSum = 0;
    int64_t wholeSum = 0;
    for (int32_t y = 0; y < want.height; ++y) {
        for (int32_t x = 0; x < want.width; ++x) {
            ASSERT_EQ(again.at(x, y), want.at(x, y)) << x << "," << y;
            wholeSum += want.at(x, y);
        }
    }
    for (int32_t y = 0; y < half.height; ++y)
        for (int32_t x = 0; x < half.width; ++x) halfSum += half.at(x, y);
    EXPECT_GT(halfSum, 0);
    EXPECT_LT(halfSum, wholeSum * 3 / 4);
}

TEST(PenSpacing, FollowsIntervalSizeAndPressure) {
    struct Case {
        int32_t interval;
        float size;
        int32_t pressure;
        uint8_t toSize;
        uint8_t toOpacity;
        float want;
    };
    const Case cases[] = {
        {25, 16.0f, 65535, 0, 0, 8.0f},  // 25 x 16 x 0.02
        {25, 1.0f, 65535, 0, 0, 1.0f},   // 0.5 raised to 1
        {25, 16.0f, 32768, 1, 0, 8.0f * 32768 / 65535},
        {25, 16.0f, 32768, 0, 1, 8.0f * (32768.0f / 65535 + 1) * 0.5f},
        {10, 2.0f, 6553, 1, 0, 1.0f * 6553 / 65535},  // no floor after scaling
        {25, 16.0f, 100, 0, 0, 8.0f},                 // neither flag: pressure ignored
    };
    for (const Case& c : cases) {
        FormPen pen(c.size, c.interval);
        pen.pressureToSize = c.toSize;
        pen.pressureToOpacity = c.toOpacity;
        EXPECT_NEAR(pen.spacing(c.pressure), c.want, 1e-4f) << c.interval << " " << c.size;
    }
    FormPen pen(16.0f);
    float r = 0;
    pen.pressureToSize = 1;
    EXPECT_TRUE(pen.sizeFor(r, 32768));
    EXPECT_NEAR(r, 16.0f * 32768 / 65535, 1e-4f);
}

TEST(PenLine, DabsStopBeforeTheEndPoint) {
    Engine engine;
    FormPen pen(0.5f);
    std::unique_ptr<FBitmap> cover;
    const FRectF r = pen.coverageBetween(nullptr, engine, {10, 10}, {20, 10}, cover);
    ASSERT_TRUE(cover);
    EXPECT_EQ(cover->offset.x, 10);
    EXPECT_EQ(cover->offset.y, 10);
    EXPECT_EQ(cover->width, 18);
    for (int32_t x = 0; x < cover->width; ++x)
        EXPECT_EQ(cover->getPixel({x, 0}), x < 10 ? 65535 : 0) << x;
    EXPECT_EQ(cover->getPixel({0, 1}), 0);
    EXPECT_EQ(r.x0, 10);
    EXPECT_EQ(r.x1, 20);

    // A vertical line of the same length walks the other axis.
    pen.coverageBetween(nullptr, engine, {3, 20}, {3, 10}, cover);
    int32_t covered = 0;
    for (int32_t y = 0; y < cover->height; ++y) covered += cover->getPixel({0, y}) == 65535;
    EXPECT_EQ(covered, 10);
    EXPECT_EQ(cover->getPixel({0, 0}), 0);  // (3, 10) is the end point
}

TEST(PenLine, OverlappingDabsUnite) {
    Engine engine;
    FormPen pen(3.0f, 10);  // spacing 1 over a 6-pixel cone: heavy overlap
    std::unique_ptr<FBitmap> cover;
    pen.coverageBetween(nullptr, engine, {0, 0}, {12, 0}, cover);
    // The union 1 - prod(1 - m) written out along the centre row for pixel 6 + r.
    double keep = 1.0;
    uint16_t got = cover->getPixel({6 + 3, 3});
    for (int32_t k = 0; k < 12; ++k) {
        const int32_t tx = 6 - k + 3;  // sample column of dab k (its tip starts at k - 3)
        if (tx >= 0 && tx < pen.subPixelTips[0].width)
            keep *= 1.0 - pen.subPixelTips[0].at(tx, 3) / 65535.0;
    }
    EXPECT_NEAR(got, 65535 * (1 - keep), 65535 * 0.01);
    EXPECT_GT(got, pen.subPixelTips[0].at(3, 3));
}

TEST(PenBlock, StoredSizesOutsideTheRangeAreRefused) {
    FormPen pen(8.0f);
    int32_t size = 0;
    uint8_t* data = pen.getData(&size);
    ASSERT_EQ(size, 12);
    ASSERT_NE(data, nullptr);
    for (const float bad :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 0.25f,
          -3.0f, FormPen::kLargestRadius * 2}) {
        pen.block.size = bad;
        try {
            pen.dataChanged();
            ADD_FAILURE() << bad << " was taken";
        } catch (const Err e) {
            EXPECT_EQ(e, errMalformed);
        }
        EXPECT_EQ(pen.block.size, 8.0f);
        EXPECT_EQ(pen.tipSamples.width, 16);
    }
    // Read from an archive: a refused block leaves every field, not only the size.
    const uint8_t stored[12] = {0x00, 0x00, 0xC0, 0x7F, 99, 0, 0, 0, 0xFF, 0xFF, 0x10, 0x00};
    MemArc arc(static_cast<const void*>(stored), 12);
    EXPECT_THROW(pen.readData(arc), Err);
    EXPECT_EQ(pen.block.interval, 25);
    EXPECT_EQ(pen.block.density, 65535);

    pen.block.size = 5.0f;
    pen.dataChanged();
    EXPECT_EQ(pen.tipSamples.width, 10);
    EXPECT_EQ(pen.tipSamples.at(5, 5), coneSample(5.0f, 5, 5));
}

}  // namespace
}  // namespace JQ::Pinsel
