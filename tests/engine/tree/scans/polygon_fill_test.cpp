#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/tree/scans/polygon_fill.h"
#include "engine/tree/scans/scans_test_support.h"

using namespace JQ;

namespace {

TmpPolygon polygonOf(std::initializer_list<TmpPoint> points) {
    TmpPolygon p(1);
    for (const TmpPoint& q : points) p.add(q);
    return p;
}

TmpPolygon boxPolygon(float x0, float y0, float x1, float y1) {
    return polygonOf({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

// A grey layer filled with a value, with an opacity plane filled with opacity when asked.
std::unique_ptr<FBitmap> fillTestLayer(int32_t w, int32_t h, uint16_t grey, bool withOpacity,
                                       uint16_t opacity) {
    auto p = scanstest::filledPlane(w, h, grey);
    if (withOpacity) p->newOpeque(opacity, 16);
    return p;
}

// Reference of the coverage mix in real numbers: the coverage laid over the old opacity, and
// the colour moved toward the brush by the coverage's share of the new opacity.
struct MixReference {
    double opacity;
    double colour;
};
MixReference mixReference(double oldColour, double oldOpacity, double brush, double coverage) {
    const double a = oldOpacity / 65535.0, c = coverage / 65536.0;
    const double n = 1.0 - (1.0 - a) * (1.0 - c);
    return {n * 65535.0, oldColour + (brush - oldColour) * c / n};
}

}  // namespace

TEST(PolygonFill, HalfCoveredPixelMixesByOpacity) {
    struct Case {
        const char* what;
        bool withOpacity;
        uint16_t opacity;
        uint16_t grey;
    };
    const std::vector<Case> cases = {
        {"transparent pixel", true, 0, 0x2000},
        {"opaque pixel", true, 0xFFFF, 0x2000},
        {"quarter opaque pixel", true, 0x4000, 0xF000},
        {"layer without opacity plane", false, 0, 0x2000},
    };
    const uint16_t brush = 0xC000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto layer = fillTestLayer(8, 8, c.grey, c.withOpacity, c.opacity);
        // Half of pixel (2, 3): coverage 0x8000.
        fillPolygon(*layer, boxPolygon(2.0f, 3.0f, 2.5f, 4.0f), PixVec(brush), 0, false, 0);
        const MixReference want =
            mixReference(c.grey, c.withOpacity ? c.opacity : 65535.0, brush, 0x8000);
        EXPECT_NEAR(layer->getPixel({2, 3}), want.colour, 4.0);
        if (c.withOpacity) {
            EXPECT_NEAR(layer->opequePlane->getPixel({2, 3}), want.opacity, 2.0);
        }
        // Neighbours stay as they were.
        EXPECT_EQ(layer->getPixel({3, 3}), c.grey);
        EXPECT_EQ(layer->getPixel({2, 2}), c.grey);
    }
}

TEST(PolygonFill, FullRunsWriteColourAndOpacityInsideTheLayerOnly) {
    auto layer = fillTestLayer(10, 6, 0x1111, true, 0);
    // Rows 1 and 2 fully covered from x = -5 to 3: only columns 0 .. 2 exist.
    fillPolygon(*layer, boxPolygon(-5.0f, 1.0f, 3.0f, 3.0f), PixVec(uint16_t{0xABCD}), 0, true, 0);
    for (int32_t y = 0; y < 6; ++y)
        for (int32_t x = 0; x < 10; ++x) {
            const bool inside = y >= 1 && y <= 2 && x <= 2;
            SCOPED_TRACE(testing::Message() << x << "," << y);
            EXPECT_EQ(layer->getPixel({x, y}), inside ? 0xABCD : 0x1111);
            EXPECT_EQ(layer->opequePlane->getPixel({x, y}), inside ? 0xFFFF : 0);
        }
}

TEST(PolygonFill, GuardedTargetsAreLeftAlone) {
    for (int which = 0; which < 3; ++which) {
        auto layer = fillTestLayer(8, 8, 0x1111, true, 0x2222);
        if (which == 0) layer->setVisibleFlag(false);
        if (which == 1) layer->setEditable(false);
        if (which == 2) layer->opequePlane->setEditable(false);
        fillPolygon(*layer, boxPolygon(0.5f, 0.0f, 8.0f, 8.0f), PixVec(uint16_t{0xFFFF}), 0, false,
                    0);
        SCOPED_TRACE(which);
        // Half covered: a locked opacity plane still weighs the colour by its opacity; the
        // opacity plane keeps its own guards, so a hidden or locked layer does not stop it.
        const MixReference half = mixReference(0x1111, 0x2222, 0xFFFF, 0x8000);
        EXPECT_NEAR(layer->getPixel({0, 4}), which == 2 ? half.colour : 0x1111, 4.0);
        EXPECT_NEAR(layer->opequePlane->getPixel({0, 4}), which == 2 ? 0x2222 : half.opacity, 2.0);
        EXPECT_EQ(layer->getPixel({5, 4}), which == 2 ? 0xFFFF : 0x1111);  // full run
        EXPECT_EQ(layer->opequePlane->getPixel({5, 4}), which == 2 ? 0x2222 : 0xFFFF);
    }
}

TEST(PolygonFill, EmptyAndFarPolygonsDoNothing) {
    auto layer = fillTestLayer(8, 8, 0x1111, true, 0);
    fillPolygon(*layer, TmpPolygon(1), PixVec(uint16_t{0xFFFF}), 0, false, 0);
    fillPolygon(*layer, boxPolygon(3e9f, 0.0f, 3.1e9f, 4.0f), PixVec(uint16_t{0xFFFF}), 0, false,
                0);
    fillPolygon(*layer, boxPolygon(NAN, 0.0f, 4.0f, 4.0f), PixVec(uint16_t{0xFFFF}), 0, false, 0);
    TmpPolyPolygon none;
    fillPolyPolygon(*layer, none, PixVec(uint16_t{0xFFFF}), 0, false, 0);
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 8; ++x) EXPECT_EQ(layer->getPixel({x, y}), 0x1111);
}

TEST(PolygonFill, PolyPolygonKeepsTheHoleOpen) {
    auto layer = fillTestLayer(12, 12, 0, true, 0);
    TmpPolyPolygon ring;
    ring.add(boxPolygon(1.0f, 1.0f, 9.0f, 9.0f));
    ring.add(polygonOf({{3.0f, 3.0f}, {3.0f, 7.0f}, {7.0f, 7.0f}, {7.0f, 3.0f}}));
    fillPolyPolygon(*layer, ring, PixVec(uint16_t{0x9000}), 0, false, 0);
    for (int32_t y = 0; y < 12; ++y)
        for (int32_t x = 0; x < 12; ++x) {
            const bool outer = x >= 1 && x < 9 && y >= 1 && y < 9;
            const bool hole = x >= 3 && x < 7 && y >= 3 && y < 7;
            SCOPED_TRACE(testing::Message() << x << "," << y);
            EXPECT_EQ(layer->getPixel({x, y}), outer && !hole ? 0x9000 : 0);
            EXPECT_EQ(layer->opequePlane->getPixel({x, y}), outer && !hole ? 0xFFFF : 0);
        }
}

TEST(PolygonFill, WindingSettingReachesTheConverter) {
    // Two boxes of the same orientation overlapping in columns 4 .. 5: even-odd leaves the
    // overlap open, non-zero winding fills it.
    for (int32_t nonZero = 0; nonZero < 2; ++nonZero) {
        auto layer = fillTestLayer(10, 4, 0, false, 0);
        TmpPolyPolygon twoBoxes;
        twoBoxes.add(boxPolygon(0.0f, 0.0f, 6.0f, 4.0f));
        twoBoxes.add(boxPolygon(4.0f, 0.0f, 10.0f, 4.0f));
        fillPolyPolygon(*layer, twoBoxes, PixVec(uint16_t{0x7000}), 0, false, nonZero);
        SCOPED_TRACE(nonZero);
        EXPECT_EQ(layer->getPixel({2, 1}), 0x7000);
        EXPECT_EQ(layer->getPixel({5, 1}), nonZero ? 0x7000 : 0);
        EXPECT_EQ(layer->getPixel({8, 1}), 0x7000);
    }
}
