// Rotation by an angle: canvas sizes, agreement with the exact turns at integer positions,
// opacity weighting, and a (sine, cosine) that is not a unit pair.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tree/transform/quarter_turns.h"
#include "engine/tree/transform/rotation.h"
#include "tests/engine/tree/transform/transform_test_support.h"

namespace rotation_test {

using namespace transformtest;

struct CanvasCase {
    int w, h;
    float s, c;
    int wantW, wantH;
    const char* why;
};

TEST(RotationCanvas, SizesFromTheRoundedCorners) {
    const float r = std::sqrt(0.5f);
    const CanvasCase cases[] = {
        {64, 64, r, r, 91, 91, "45 degrees: corners span 0..89 and -45..44"},
        {10, 6, 0, 1, 11, 7, "angle 0: one wider and higher"},
        {100, 40, 1, 0, 41, 101, "a quarter turn exchanges the sides"},
    };
    for (const CanvasCase& c : cases) {
        auto layer = makeLayer(c.w, c.h, true);
        auto canvas = JQ::createRotatedCanvas(*layer, c.s, c.c, true);
        ASSERT_TRUE(canvas) << c.why;
        EXPECT_EQ(canvas->width, c.wantW) << c.why;
        EXPECT_EQ(canvas->height, c.wantH) << c.why;
        EXPECT_TRUE(canvas->opequePlane) << c.why;
    }
}

TEST(Rotation, AngleZeroCopiesAndLeavesTheLastRowAndColumnEmpty) {
    auto layer = paintedLayer(70, 66, true);
    for (int y = 0; y < 66; ++y)
        for (int x = 0; x < 70; ++x) layer->opequePlane->setPixel({x, y}, 0xFFFF, false);
    auto rotated = JQ::createRotated(*layer, 0, 1, true, false, nullptr);
    ASSERT_TRUE(rotated);
    ASSERT_EQ(rotated->width, 71);
    ASSERT_EQ(rotated->height, 67);
    for (int y = 0; y < 66; ++y)
        for (int x = 0; x < 70; ++x)
            ASSERT_EQ(pixelAt(*rotated, x, y), paintedPixel(x, y, false)) << x << "," << y;
    EXPECT_EQ(pixelAt(*rotated, 70, 3), (Pixel{0, 0, 0, 0}));
    EXPECT_EQ(pixelAt(*rotated, 3, 66), (Pixel{0, 0, 0, 0}));
}

// (sine 1, cosine 0) turns counter-clockwise: the canvas holds three quarter turns one row down.
TEST(Rotation, QuarterAngleMatchesThreeTurns) {
    auto layer = paintedLayer(96, 80, true);
    auto turned = JQ::createRotated90(*layer, 3, true);
    for (bool nearest : {false, true}) {
        auto rotated = JQ::createRotated(*layer, 1, 0, true, nearest, nullptr);
        ASSERT_TRUE(rotated);
        ASSERT_EQ(rotated->width, 81);
        ASSERT_EQ(rotated->height, 97);
        for (int y = 0; y < turned->height; ++y)
            for (int x = 0; x < turned->width; ++x)
                ASSERT_EQ(pixelAt(*rotated, x, y + 1), pixelAt(*turned, x, y))
                    << (nearest ? "nearest " : "bilinear ") << x << "," << y;
    }
}

TEST(Rotation, HiddenColourDoesNotBleedIntoOpaqueEdges) {
    // Left half opaque red, right half blue under zero opacity.
    auto layer = makeLayer(64, 64, true);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            setPixel(*layer, x, y, x < 32 ? Pixel{0xFFFF, 0, 0, 0xFFFF} : Pixel{0, 0, 0xFFFF, 0});
    const float r = std::sqrt(0.5f);
    auto rotated = JQ::createRotated(*layer, r, r, true, false, nullptr);
    ASSERT_TRUE(rotated);
    int partial = 0;
    for (int y = 0; y < rotated->height; ++y) {
        for (int x = 0; x < rotated->width; ++x) {
            const Pixel p = pixelAt(*rotated, x, y);
            if (p.a == 0) continue;
            ASSERT_EQ(p.b, 0) << x << "," << y;
            // Weights too small to survive the opacity weighting leave the colour 0.
            ASSERT_TRUE(p.r == 0xFFFF || p.r == 0) << x << "," << y;
            if (p.a != 0xFFFF && p.r == 0xFFFF) ++partial;
        }
    }
    EXPECT_GT(partial, 0);  // the edges are interpolated
}

TEST(Rotation, WithoutOpacityPlaneTheCornersAreZero) {
    auto layer = makeLayer(64, 64, false);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) setPixel(*layer, x, y, {100, 200, 300, 0xFFFF});
    const float r = std::sqrt(0.5f);
    auto rotated = JQ::createRotated(*layer, r, r, true, false, nullptr);
    ASSERT_TRUE(rotated);
    EXPECT_EQ(pixelAt(*rotated, 0, 0), (Pixel{0, 0, 0, 0xFFFF}));
    EXPECT_EQ(pixelAt(*rotated, 45, 45), (Pixel{100, 200, 300, 0xFFFF}));
}

// A pair far from unit length maps one target tile over more than 3 x 3 source tiles: the range
// is held to the scratch area (under the sanitizers any write past it would fail the test).
TEST(Rotation, NonUnitPairStaysInsideItsScratch) {
    auto layer = paintedLayer(600, 300, true);
    auto target = makeLayer(100, 100, true);
    JQ::renderRotatedBand(*layer, *target, 0.5f, 3.0f, 0, 99, true, false);
    JQ::renderRotatedBand(*layer, *target, -2.5f, -2.0f, 0, 99, true, true);
    // Target (50, 50) maps to the source centre, which lies in the held range.
    JQ::renderRotatedBand(*layer, *target, 0, 3.0f, 0, 99, true, true);
    EXPECT_EQ(pixelAt(*target, 50, 50), paintedPixel(300, 150, true));
}

}  // namespace rotation_test
