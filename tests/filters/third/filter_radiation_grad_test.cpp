// The radial gradation engine against a reference written from its formulas (double precision,
// so float cell edges may differ by one), its held fields and the border projection.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "filters/third/commands/filter_radiation_grad_command.h"
#include "tests/filters/third/twopass_reference.h"

using namespace twopasstest;

namespace {

using GradRecord = CFilterRadiationGrad::Record;
// The degree-to-radian factor the filter is defined with (a little above pi / 180).
constexpr double kGradDegreesToRadians = 0.01745329277777778;

// Moves a point outside the picture along its line to the centre until it meets the border; a
// point inside is left alone. The line is y = s * x + u, so u is also its height at the left
// border.
void projectRef(double cx, double cy, int32_t w, int32_t h, double& x, double& y) {
    if (x >= 0 && x < w && y >= 0 && y < h) return;
    const double ox = x - cx, oy = y - cy;
    // An upright line has no finite slope; 0 stands in, and the branch below settles that case
    // without using it.
    const double s = ox == 0 ? 0 : oy / ox, u = cy - s * cx;
    if (ox == 0) {
        x = cx;
        y = oy > 0 ? h - 1 : 0;
    } else if (ox > 0) {
        // The right border is tried first. If the line passes it above or below the picture, the
        // sign of the slope tells whether the bottom or the top is met instead.
        const double yr = s * (w - 1) + u;
        if (yr >= 0 && yr <= h - 1) {
            x = w - 1;
            y = yr;
        } else if (s > 0) {
            x = (h - 1 - u) / s;
            y = h - 1;
        } else {
            x = -u / s;
            y = 0;
        }
    } else if (u >= 0 && u <= h - 1) {
        x = 0;
        y = u;
    } else if (s > 0) {
        // Going left, the meaning of the slope turns round: a positive one leads up to the top
        // border.
        x = -u / s;
        y = 0;
    } else {
        x = (h - 1 - u) / s;
        y = h - 1;
    }
}

// Colours a pixel from the two outer corners of its ring and sector cell, sampled from the layer
// and blended by the angle when field 3 is set.
Rgba gradReference(const AreaRef& area, const GradRecord& r, int32_t x, int32_t y) {
    const double cx = r.fields[1] * area.w / 100, cy = r.fields[2] * area.h / 100;
    // Field 4 counts pairs of sectors: 16 gives 32 sectors of 11.25 degrees.
    const int32_t sectors = 2 * r.fields[4], ring = r.fields[5];
    const double dx = x - cx, dy = y - cy;
    const double a = angleRef(dx, dy), e = 360.0 / sectors;
    const double start = std::floor(a / e) * e;
    // The outer radius of the pixel's ring, from the distance cut to a whole number: with ring
    // size 50, a distance of 60 gives 50 * (60 / 50 + 1) = 100.
    const double radius = ring * (int32_t(std::sqrt(dx * dx + dy * dy)) / ring + 1);
    // Sine for x and minus cosine for y put 0 degrees straight up and let angles grow clockwise,
    // as radialAngle does.
    double x1 = cx + radius * std::sin(start * kGradDegreesToRadians),
           y1 = cy - radius * std::cos(start * kGradDegreesToRadians);
    double x2 = cx + radius * std::sin((start + e) * kGradDegreesToRadians),
           y2 = cy - radius * std::cos((start + e) * kGradDegreesToRadians);
    // The corners are single-precision points.
    x1 = float(x1), y1 = float(y1), x2 = float(x2), y2 = float(y2);
    // Corners can lie beyond the picture, so they are drawn back to the border before sampling.
    // The centre pixel of each ray stays the same, only the reach is cut.
    projectRef(cx, cy, area.w, area.h, x1, y1);
    projectRef(cx, cy, area.w, area.h, x2, y2);
    const Rgba c1 = area.sampleClamped(x1, y1), c2 = area.sampleClamped(x2, y2);
    // Without field 3 the weight is 0 and the cell is flat in its first corner's colour. With it,
    // the weight runs from 0 at the sector's start towards 1 at its end.
    const double v = r.fields[3] ? std::fmod(a, e) / e : 0;
    auto mix = [v](uint16_t p, uint16_t q) { return uint16_t(p * (1 - v) + q * v); };
    return {mix(c1.r, c2.r), mix(c1.g, c2.g), mix(c1.b, c2.b), mix(c1.a, c2.a)};
}

}  // namespace

TEST(FilterRadiationGrad, RandomLayersEqualTheReference) {
    struct Case {
        GradRecord record;
        int32_t w, h;
        std::array<int32_t, 4> box;
    };
    const Case cases[] = {
        {{{3910, 50, 50, 1, 16, 50}}, 80, 60, {4, 3, 75, 57}},
        {{{3910, 30, 70, 0, 3, 7}}, 70, 50, {0, 0, 69, 49}},
        {{{3910, 0, 0, 1, 1, 1}}, 40, 40, {5, 5, 35, 30}},
        {{{3910, 100, 100, 1, 90, 1000}}, 50, 64, {0, 10, 49, 63}},
        {{{3910, 100, 0, 0, 5, 9}}, 45, 33, {2, 0, 44, 32}},
    };
    for (const Case& c : cases) {
        const Scene s = randomScene(c.w, c.h, c.box, uint32_t(c.record.fields[4] * 31 + c.w));
        auto engine = CFilterRadiationGrad::apply(c.record);
        ASSERT_NE(engine, nullptr);
        const auto got = runScene(s, *engine);
        const AreaRef area(s);
        expectNearReference(
            s, got, [&](int32_t x, int32_t y) { return gradReference(area, c.record, x, y); }, 1,
            0.99,
            "centre " + std::to_string(c.record.fields[1]) + "," +
                std::to_string(c.record.fields[2]));
    }
}

TEST(FilterRadiationGrad, FieldsOutsideTheDialogAreHeld) {
    struct Case {
        GradRecord outside, held;
    };
    // Held ranges seen here: centre 0..100, field 4 1..90, and ring size at least 1.
    const Case cases[] = {
        {{{3910, 50, 50, 1, 16, 0}}, {{3910, 50, 50, 1, 16, 1}}},  // ring size 0 divided by zero
        {{{3910, 50, 50, 1, 0, 20}}, {{3910, 50, 50, 1, 1, 20}}},
        {{{3910, -7, 300, 1, INT32_MAX, INT32_MIN}}, {{3910, 0, 100, 1, 90, 1}}},
    };
    const Scene s = randomScene(40, 30, {0, 0, 39, 29}, 9, 0, false);
    for (const Case& c : cases) {
        auto a = CFilterRadiationGrad::apply(c.outside);
        auto b = CFilterRadiationGrad::apply(c.held);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(runScene(s, *a), runScene(s, *b));
    }
    EXPECT_EQ(CFilterRadiationGrad::apply(GradRecord{{3911, 50, 50, 1, 16, 50}}), nullptr);
}

TEST(FilterRadiationGrad, BorderProjectionStaysFinite) {
    // A centre on the right border: corners straight right give infinite slopes; NaN counts as 0.
    struct Case {
        float cx, cy, x, y, wantX, wantY;
    };
    const Case cases[] = {
        {10, 5, 10, 20, 10, 9},   // straight down
        {10, 5, 10, -20, 10, 0},  // straight up
        {5, 5, 30, 5, 19, 5},     // right, through the right border
        {5, 5, -30, 5, 0, 5},     // left border
        {5, 5, 30, 30, 9, 9},     // down the diagonal: bottom border
    };
    for (const Case& c : cases) {
        // projectToBorder changes the point in place, so it works on copies and the messages can
        // still name the case.
        float x = c.x, y = c.y;
        projectToBorder(c.cx, c.cy, 20, 10, x, y);
        EXPECT_FLOAT_EQ(x, c.wantX) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(y, c.wantY) << c.x << "," << c.y;
    }
    // Infinity minus infinity makes the offset from the centre NaN, which must not reach the
    // result.
    float x = std::numeric_limits<float>::infinity(), y = 3;
    projectToBorder(std::numeric_limits<float>::infinity(), 3, 20, 10, x, y);
    EXPECT_TRUE(std::isfinite(x) && std::isfinite(y));
    // The centre pixel lies at 90 degrees (the arc tangent of (0, 0) is 0).
    EXPECT_FLOAT_EQ(radialAngle(0, 0), 90.0f);
    // Rows grow downwards, so (0, -1) points straight up.
    EXPECT_FLOAT_EQ(radialAngle(0, -1), 0.0f);
    EXPECT_FLOAT_EQ(radialAngle(-1, 0), 270.0f);
}

TEST(FilterRadiationGrad, TransparentCornersGiveTransparentBlack) {
    Scene s = uniformScene(30, 30, {100, 200, 300, 0});
    s.pixels[s.at(0, 0)].a = 0xFFFF;  // keeps the layer's content bounds
    auto engine = CFilterRadiationGrad::apply(GradRecord{{3910, 50, 50, 0, 4, 5}});
    const auto got = runScene(s, *engine);
    // Taking the whole 30 x 30 picture with its centre at (15, 15), the farthest pixel tested, (5,
    // 5), is 14.1 away and uses radius 15. Its diagonal corner falls near (4.4, 4.4), clear of the
    // opaque pixel at (0, 0).
    for (int32_t y = 5; y < 25; ++y)
        for (int32_t x = 5; x < 25; ++x) EXPECT_EQ(got[s.at(x, y)].a, 0) << x << "," << y;
}
