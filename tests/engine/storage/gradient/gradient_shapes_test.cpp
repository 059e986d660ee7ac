#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/storage/gradient/gradient_test_support.h"

using namespace JQ;
using namespace gradtest;

namespace {

struct ShapeCase {
    int32_t shape;
    FloatPoint first, second;
    int32_t x, y;
    double position;  // ramp samples, from the shape's formula worked by hand
    const char* why;
};

std::string describe(const ShapeCase& c) {
    return std::string(c.why) + " at " + std::to_string(c.x) + "," + std::to_string(c.y);
}

}  // namespace

// A ramp of 101 samples rising by 100 makes a pixel's value 100 x its position (point
// sampling), clamped to 0 .. 10000 except where the angular shape wraps.
TEST(GradientShapes, PositionsByShape) {
    constexpr int32_t L = 101;
    const std::vector<ShapeCase> cases = {
        {2, {10, 0}, {60, 0}, 35, 7, 50.5, "linear halfway"},
        {2, {10, 0}, {60, 0}, 10, 3, 0, "linear at the first point"},
        {2, {10, 0}, {60, 0}, 0, 0, -20.2, "linear before the first point"},
        {2, {10, 0}, {60, 0}, 60, 9, 101, "linear at the second point"},
        {2, {0, 0}, {30, 40}, 30, 40, 101, "linear, slanted, at its end"},
        {2, {0, 0}, {30, 40}, 15, 20, 50.5, "linear, slanted, halfway"},
        {3, {10.7f, 20.2f}, {40.7f, 60.2f}, 13, 24, 10.1, "circular from the truncated centre"},
        {3, {10.7f, 20.2f}, {40.7f, 60.2f}, 10, 20, 0, "circular at the centre"},
        {3, {10.7f, 20.2f}, {40.7f, 60.2f}, 40, 60, 101, "circular on the circle"},
        {4, {50, 50}, {70, 60}, 60, 50, 50.5, "elliptic along the long axis"},
        {4, {50, 50}, {70, 60}, 50, 55, 50.5, "elliptic along the short axis"},
        {4, {50, 50}, {70, 60}, 70, 50, 101, "elliptic on the edge"},
        {4, {50, 50}, {60, 70}, 50, 60, 50.5, "elliptic, tall"},
        {4, {50, 50}, {50, 60}, 0, 0, 1, "elliptic without width: position 1"},
        {4, {50, 50}, {50, 60}, 50, 50, 1, "elliptic without width, at the centre"},
        {5, {50, 50}, {70, 45}, 55, 40, 50.5, "square: the larger offset"},
        {6, {50, 50}, {70, 60}, 60, 52, 50.5, "rectangular, x ratio"},
        {6, {50, 50}, {70, 60}, 52, 58, 80.8, "rectangular, y ratio"},
        {7, {50, 50}, {60, 50}, 50, 60, 25.25, "angular a quarter turn on"},
        {7, {50, 50}, {60, 50}, 40, 50, 50.5, "angular half a turn on"},
        {7, {50, 50}, {60, 50}, 50, 40, 75.75, "angular a quarter turn back, wrapped"},
        {7, {50, 50}, {60, 50}, 50, 50, 0, "angular at the centre"},
        {7, {50, 50}, {50, 60}, 60, 50, 75.75, "angular from a start angle of 90 degrees"},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(describe(c));
        auto grad = gradientOver(planeRamp(risingRow(L, 100)), 128, 128);
        grad->shape = c.shape;
        setPoints(*grad, c.first, c.second);
        gradientDrawing(*grad).smooth = 0;
        const double want = std::clamp(c.position, 0.0, L - 1.0) * 100;
        EXPECT_NEAR(colourAt(*grad, c.x, c.y), want, 1.0);
    }
}

// Mend: a zero length, radius or half-size made positions that are not numbers, which were
// converted to integers. They count as below 0 (the start colour); infinite ones clamp to the
// end. Both sampling forms, colour and opacity.
TEST(GradientShapes, ZeroSizesGiveTheRampsEnds) {
    constexpr uint16_t kStart = 1000, kEnd = 11000;
    struct Case {
        int32_t shape;
        FloatPoint first, second;
        int32_t x, y;
        uint16_t want;
        const char* why;
    };
    const std::vector<Case> cases = {
        {2, {20, 20}, {20, 20}, 20, 20, kStart, "linear of no length at its point"},
        {2, {20, 20}, {20, 20}, 90, 3, kStart, "linear of no length elsewhere"},
        {2, {20.2f, 20}, {20.6f, 20}, 90, 3, kEnd, "linear under one pixel long"},
        {3, {20, 20}, {20, 20}, 20, 20, kStart, "radius 0 at the centre"},
        {3, {20, 20}, {20, 20}, 21, 20, kEnd, "radius 0 elsewhere"},
        {5, {20, 20}, {20, 20}, 20, 20, kStart, "square half-size 0 at the centre"},
        {5, {20, 20}, {20, 20}, 25, 22, kEnd, "square half-size 0 elsewhere"},
        {6, {20, 20}, {20, 20}, 20, 20, kStart, "rectangle of no size at the centre"},
        {6, {20, 20}, {20, 20}, 25, 20, kStart, "rectangle of no size on its row"},
        {6, {20, 20}, {20, 20}, 25, 22, kEnd, "rectangle of no size elsewhere"},
        {6, {20, 20}, {20, 30}, 25, 20, kEnd, "rectangle of no width"},
    };
    std::vector<uint16_t> row = risingRow(101, 100);
    for (uint16_t& v : row) v = static_cast<uint16_t>(v + kStart);
    for (const Case& c : cases) {
        for (uint8_t smooth : {0, 1}) {
            SCOPED_TRACE(std::string(c.why) + (smooth ? " smooth" : " point"));
            FBitmap* ramp = planeRamp(row);
            addOpequeRow(*ramp, row);
            auto grad = gradientOver(ramp, 128, 128);
            grad->shape = c.shape;
            setPoints(*grad, c.first, c.second);
            gradientDrawing(*grad).smooth = smooth;
            EXPECT_EQ(colourAt(*grad, c.x, c.y), c.want);
            EXPECT_EQ(opequeAt(*grad, c.x, c.y), c.want);
        }
    }
}

TEST(GradientShapes, LinearShowsStartAndEndColours) {
    auto grad = gradientOver(planeRamp(risingRow(256, 257)), 200, 10);
    setLinear(*grad, {0, 0}, {100, 0});
    gradientDrawing(*grad).smooth = 0;
    EXPECT_EQ(colourAt(*grad, 0, 5), 0);
    EXPECT_EQ(colourAt(*grad, 50, 5), 128 * 257);
    for (int32_t x : {100, 101, 150, 199}) EXPECT_EQ(colourAt(*grad, x, 5), 65535) << x;
    // x = 99 sits at 253.44: a mix of samples 253 and 254.
    EXPECT_NEAR(colourAt(*grad, 99, 5), 0.56 * 253 * 257 + 0.44 * 254 * 257, 1.0);

    // Smooth: each pixel averages 2.56 samples; x = 0 covers samples 0, 1 and 0.56 of 2.
    gradientDrawing(*grad).smooth = 1;
    EXPECT_EQ(colourAt(*grad, 0, 5), static_cast<uint16_t>((0 + 257 + 0.56 * 514) / 2.56));
    for (int32_t x : {100, 150, 199}) EXPECT_EQ(colourAt(*grad, x, 5), 65535) << x;
}

// A circle of radius 10 over 512 samples: smooth averages 51.2 samples per pixel, point
// sampling takes the sample at the position.
TEST(GradientShapes, CircularBoxAndPointSampling) {
    auto grad = gradientOver(planeRamp(risingRow(512, 100)), 256, 256);
    setCircular(*grad, {100, 100}, {110, 100});
    // Distance 5: position 256, window [256, 307.2).
    double sum = 0;
    for (int i = 256; i <= 306; ++i) sum += 100.0 * i;
    sum += 0.2 * 100.0 * 307;
    EXPECT_EQ(colourAt(*grad, 105, 100), static_cast<uint16_t>(sum / 51.2));
    // Distance 9: window [460.8, 512) reaches the end; distance 10 starts beyond it.
    sum = 0.2 * 100.0 * 460;
    for (int i = 461; i <= 511; ++i) sum += 100.0 * i;
    EXPECT_NEAR(colourAt(*grad, 100, 109), sum / 51.2, 1.0);
    EXPECT_EQ(colourAt(*grad, 110, 100), 51100);
    gradientDrawing(*grad).smooth = 0;
    EXPECT_EQ(colourAt(*grad, 105, 100), 25600);
}

// The angular colour runs on around the ramp across the start angle; its opacity clamps.
TEST(GradientShapes, AngularWrapsColourAndClampsOpacity) {
    FBitmap* ramp = planeRamp(risingRow(101, 100));
    addOpequeRow(*ramp, risingRow(101, 600));
    auto grad = gradientOver(ramp, 128, 128);
    setAngular(*grad, {50, 50}, {100, 50});
    gradientDrawing(*grad).smooth = 0;
    // Just below the start angle: position -0.3214, wrapped to 100.6786, between the last
    // sample (10000) and the first (0).
    const double below = std::atan2(-1.0, 50.0) / (2 * std::numbers::pi) * 101 + 101;
    const double f = below - 100;
    EXPECT_NEAR(colourAt(*grad, 100, 49), (1 - f) * 10000, 1.0);
    EXPECT_EQ(opequeAt(*grad, 100, 49), 0);
    // Just above it: position 0.3214.
    EXPECT_NEAR(colourAt(*grad, 100, 51), (101 - below) * 100, 1.0);
    EXPECT_NEAR(opequeAt(*grad, 100, 51), (101 - below) * 600, 1.0);
}
