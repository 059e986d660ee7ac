// The curved-surface render loops over a recorder that notes where every output pixel was
// sampled: the modes' worked numbers, their identities, the mirrored quarter walk, and the
// positions that must stay finite whatever the fields hold.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "filters/surface/curve_render.h"

namespace {

using curve::WorkArea;

// Records, per output pixel of the work area, the position it was sampled at (NaN when it was
// written from a fill) and the opacity written; the sample's values carry the call's index.
struct SampleRecorder {
    WorkArea work;
    std::vector<float> sx, sy;
    std::vector<int32_t> written;  // opacity written, -1 when untouched
    std::vector<std::array<float, 2>> calls;
    int32_t channelCount = 3;
    int32_t progressRows = 0, steps = 0;
    // The source layer seen by the pipe's wall: value per channel and opacity.
    uint16_t (*sourceAt)(int32_t c, int32_t x, int32_t y) = nullptr;
    uint16_t (*opacityAt)(int32_t x, int32_t y) = nullptr;

    explicit SampleRecorder(WorkArea area) : work(area) {
        const size_t n = static_cast<size_t>(area.width()) * static_cast<size_t>(area.height());
        sx.assign(n, 0);
        sy.assign(n, 0);
        written.assign(n, -1);
    }
    size_t at(int32_t x, int32_t y) const {
        return static_cast<size_t>(y - work.top) * static_cast<size_t>(work.width()) +
               static_cast<size_t>(x - work.left);
    }
    uint16_t sample(float x, float y, JQ::PixVec& out) {
        const auto index = static_cast<uint32_t>(calls.size());
        calls.push_back({x, y});
        *out.at(0) = static_cast<uint16_t>(index);
        *out.at(1) = static_cast<uint16_t>(index >> 16);
        *out.at(2) = 0xABCD;  // a value the fills never carry
        return 0xFFFF;
    }
    void write(int32_t x, int32_t y, const JQ::PixVec& p, uint16_t opacity) {
        EXPECT_TRUE(x >= work.left && x <= work.right && y >= work.top && y <= work.bottom)
            << x << "," << y;
        const size_t i = at(x, y);
        written[i] = opacity;
        const uint32_t index = uint32_t{p.get(0)} | uint32_t{p.get(1)} << 16;
        const bool fromSample = p.get(2) == 0xABCD && index < calls.size();
        sx[i] = fromSample ? calls[index][0] : std::numeric_limits<float>::quiet_NaN();
        sy[i] = fromSample ? calls[index][1] : std::numeric_limits<float>::quiet_NaN();
    }
    uint16_t sourceOpacity(int32_t x, int32_t y) { return opacityAt ? opacityAt(x, y) : 0xFFFF; }
    uint16_t sourceValue(int32_t c, int32_t x, int32_t y) {
        return sourceAt ? sourceAt(c, x, y) : 0;
    }
    int32_t channels() const { return channelCount; }
    void progressBegin(int32_t n) { progressRows = n; }
    void progressStep() { ++steps; }
    void progressEnd() {}

    bool wasWritten(int32_t x, int32_t y) const { return written[at(x, y)] >= 0; }
    float srcX(int32_t x, int32_t y) const { return sx[at(x, y)] - static_cast<float>(work.left); }
    float srcY(int32_t x, int32_t y) const { return sy[at(x, y)] - static_cast<float>(work.top); }
};

WorkArea area(int32_t left, int32_t top, int32_t width, int32_t height) {
    return {left, top, left + width - 1, top + height - 1};
}

}  // namespace

TEST(CurveSphere, NormalFullStrengthHalfwayPixelSamplesAThirdOut) {
    SampleRecorder r(area(10, 20, 101, 101));  // rx = ry = rho = 50
    curve::renderMirroredRadial(
        r, r.work,
        [](float d, float rho) {
            return curve::sphereDistance(curve::kSphereNormal, 100, rho, d / rho);
        },
        true);
    // (25, 50) is 25 = rho / 2 left of the centre: rho * asin(0.5) / 90 = rho / 3.
    EXPECT_NEAR(r.srcX(10 + 25, 20 + 50), 50.0f - 50.0f / 3.0f, 2e-3);
    EXPECT_NEAR(r.srcY(10 + 25, 20 + 50), 50.0f, 1e-4);
    // Its mirror on the right samples the mirrored position.
    EXPECT_NEAR(r.srcX(10 + 75, 20 + 50), 50.0f + 50.0f / 3.0f, 2e-3);
    EXPECT_EQ(r.progressRows, 51);
    EXPECT_EQ(r.steps, 51);
    // Outside the inscribed ellipse nothing is written.
    EXPECT_FALSE(r.wasWritten(10, 20));
    EXPECT_FALSE(r.wasWritten(110, 120));
}

TEST(CurveSphere, EveryTypeKeepsTheRimAndTheCentre) {
    for (int32_t type : {curve::kSphereNormal, curve::kSphereFishEye, curve::kSphereFlat})
        for (int32_t strength : {-100, -60, -1, 1, 45, 100}) {
            EXPECT_NEAR(curve::sphereDistance(type, strength, 40.0f, 1.0f), 40.0f, 1e-3)
                << type << " " << strength;
            EXPECT_NEAR(curve::sphereDistance(type, strength, 40.0f, 1e-6f), 0.0f, 1e-2)
                << type << " " << strength;
            // Rim pixels can lie a little beyond the radius: still a finite distance.
            EXPECT_TRUE(std::isfinite(curve::sphereDistance(type, strength, 40.0f, 1.02f)))
                << type << " " << strength;
        }
}

TEST(CurveSphere, StrengthZeroWritesNothingButRunsTheRows) {
    SampleRecorder r(area(0, 0, 9, 7));
    curve::renderMirroredRadial(
        r, r.work, [](float d, float) { return d; }, false);
    for (int32_t w : r.written) EXPECT_EQ(w, -1);
    EXPECT_EQ(r.steps, 4);
}

TEST(CurveSphere, MirrorsAreExactOnOddWidthsAndOneColumnRightOnEven) {
    // The identity distance leaves (u', v') = (u, v): the left pixels sample themselves; the
    // right ones sample at L + rx + u, which is R - x only when the width is odd.
    for (int32_t width : {11, 12}) {
        SampleRecorder r(area(0, 0, width, 12));
        curve::renderMirroredRadial(
            r, r.work, [](float d, float) { return d; }, true);
        const int32_t y = 6, x = 3;
        ASSERT_TRUE(r.wasWritten(x, y));
        EXPECT_NEAR(r.srcX(x, y), float(x), 1e-4);
        EXPECT_NEAR(r.srcX(width - 1 - x, y), float(width - 1 - x + (width % 2 == 0 ? 1 : 0)), 1e-4)
            << width;
    }
}

TEST(CurveRotation, AngleZeroSamplesEveryInsidePixelAtItself) {
    for (int32_t mode = 0; mode < 2; ++mode) {
        SampleRecorder r(area(5, 3, 17, 9));
        if (mode == 0)
            curve::renderRotation(r, r.work,
                                  [](float d, float rho) { return curve::swirlAngle(0, d, rho); });
        else
            curve::renderRotation(
                r, r.work, [](float d, float rho) { return curve::zigzagAngle(0, 10, d, rho); });
        int32_t inside = 0;
        for (int32_t y = 3; y < 12; ++y)
            for (int32_t x = 5; x < 22; ++x) {
                const bool in = insideEllipse(x - 5, y - 3, 8, 4);
                EXPECT_EQ(r.wasWritten(x, y), in) << x << "," << y;
                if (!in) continue;
                ++inside;
                EXPECT_NEAR(r.srcX(x, y), float(x - 5), 1e-3);
                EXPECT_NEAR(r.srcY(x, y), float(y - 3), 1e-3);
            }
        EXPECT_GT(inside, 80);
        EXPECT_EQ(r.steps, 9);
    }
}

TEST(CurveRotation, SwirlTurnsTheCentreByMinusTheAngleAndLeavesTheRim) {
    EXPECT_NEAR(curve::swirlAngle(90, 0.0f, 50.0f), -90.0f, 1e-4);
    EXPECT_NEAR(curve::swirlAngle(90, 50.0f, 50.0f), 0.0f, 1e-3);
    EXPECT_NEAR(curve::zigzagAngle(45, 3, 50.0f, 50.0f), 0.0f, 1e-3);
    // One pixel: no radius to divide by, the pixel keeps its own position.
    EXPECT_EQ(curve::swirlAngle(3600, 0.0f, 0.0f), 0.0f);
    EXPECT_EQ(curve::zigzagAngle(360, 100, 0.0f, 0.0f), 0.0f);
    SampleRecorder r(area(0, 0, 1, 1));
    curve::renderRotation(r, r.work,
                          [](float d, float rho) { return curve::swirlAngle(3600, d, rho); });
    EXPECT_TRUE(!r.wasWritten(0, 0) || (r.srcX(0, 0) == 0 && r.srcY(0, 0) == 0));
}

TEST(CurveQuarterRipple, CentresOnTheCornerAndSamplesWholePixels) {
    // Strength 0: every pixel samples itself, up to the truncation of the rescaled offset.
    for (int32_t corner = 0; corner < 4; ++corner) {
        SampleRecorder r(area(2, 4, 30, 20));
        curve::renderQuarterRipple(r, r.work, corner, 10, 0);
        for (int32_t y = 4; y < 24; ++y)
            for (int32_t x = 2; x < 32; ++x) {
                EXPECT_LE(std::fabs(r.srcX(x, y) - float(x - 2)), 1.0f);
                EXPECT_LE(std::fabs(r.srcY(x, y) - float(y - 4)), 1.0f);
                EXPECT_EQ(r.srcX(x, y), std::trunc(r.srcX(x, y)));
            }
    }
    // Corner 2 is (0, H): the pixel at (6, H - 8) lies 10 out; with N = 1, D = sqrt2 * 30 and
    // strength 5 its new distance is 10 - sin(360 * 10 / D) * 5.
    const float d = 10.0f;
    const float t =
        d - std::sin(360.0f * d / (std::sqrt(2.0f) * 30.0f) * 3.1415927f / 180.0f) * 5.0f;
    const curve::SourcePoint p = curve::quarterRippleSource(6, 12, 30, 20, 2, 1, 5);
    EXPECT_FLOAT_EQ(p.x, 0.0f - (-6.0f) * t / d);
    EXPECT_NEAR(p.y, 20.0f - 8.0f * t / d, 1e-4);
}

TEST(CurvePipe, WorkedShiftsAndTheEndRule) {
    // 100 x 60, direction 0, curvature 0, viewpoint 100.
    const curve::PipeSettings pipe{0, 100, 0};
    curve::SourcePoint p;
    for (int32_t x = 0; x < 70; ++x) {
        ASSERT_TRUE(curve::pipeSource(pipe, x, 30, 100, 60, p));
        EXPECT_FLOAT_EQ(p.x, float(x + 30));  // m = 0: 30 to the right
        EXPECT_FLOAT_EQ(p.y, 30.0f);
    }
    EXPECT_FALSE(curve::pipeSource(pipe, 70, 30, 100, 60, p));
    for (int32_t x = 0; x < 100; ++x) {
        ASSERT_TRUE(curve::pipeSource(pipe, x, 0, 100, 60, p));  // m = 30: no shift
        EXPECT_FLOAT_EQ(p.x, float(x));
    }
    const float shift = std::sqrt(59.0f);
    for (int32_t x = 0; x < 92; ++x) {
        ASSERT_TRUE(curve::pipeSource(pipe, x, 59, 100, 60, p));
        // e = 30: a source left of column 30 becomes the pixel itself.
        const float expected = float(x) + shift < 30.0f ? float(x) : float(x) + shift;
        EXPECT_NEAR(p.x, expected, 1e-4) << x;
    }
}

TEST(CurvePipe, NoCurvatureNoViewpointIsTheIdentityBothWays) {
    for (int32_t direction : {0, 1, 7}) {
        const curve::PipeSettings pipe{direction, 0, 0};
        curve::SourcePoint p;
        for (int32_t y = 0; y < 13; ++y)
            for (int32_t x = 0; x < 21; ++x) {
                ASSERT_TRUE(curve::pipeSource(pipe, x, y, 21, 13, p));
                EXPECT_EQ(p.x, float(x));
                EXPECT_EQ(p.y, float(y));
            }
    }
}

TEST(CurvePipe, WallTakesTheFarColumnsAverageAtFullOpacity) {
    SampleRecorder r(area(10, 10, 40, 20));
    r.sourceAt = [](int32_t c, int32_t, int32_t y) { return uint16_t(1000 * (c + 1) + y); };
    // Transparent pixels of the line stay out of the average.
    r.opacityAt = [](int32_t, int32_t y) { return uint16_t(y % 2 ? 0 : 0xFFFF); };
    curve::renderPipe(r, r.work, {0, 100, 0}, true);
    // Column 49, rows 10..29 of even y: mean y = 19, so 1019, 2019, 3019.
    const auto wall = curve::pipeWallColour(r, r.work, {0, 100, 0});
    EXPECT_EQ(wall, (std::array<uint16_t, 3>{1019, 2019, 3019}));
    // Row 20 (m = 0) shifts 10 columns: its last 10 pixels show the wall.
    for (int32_t x = 40; x < 50; ++x) {
        EXPECT_EQ(r.written[r.at(x, 20)], 0xFFFF);
        EXPECT_TRUE(std::isnan(r.sx[r.at(x, 20)]));
    }
    EXPECT_FALSE(std::isnan(r.sx[r.at(39, 20)]));
}

TEST(CurveRaster, AmplitudesTreatmentsAndIdentity) {
    EXPECT_EQ(curve::rasterAmplitude(200, 20), 12);
    for (int32_t width : {0, 1, 2}) EXPECT_EQ(curve::rasterAmplitude(500, width), 0);
    EXPECT_EQ(curve::rasterAmplitude(2000000000, 2000000000),
              int64_t{2000000000} * 666666666 / 100);

    const curve::SourcePoint wrapped = curve::wrapInside({-3.5f, 4.0f}, 100, 50);
    EXPECT_FLOAT_EQ(wrapped.x, 96.5f);
    EXPECT_FLOAT_EQ(wrapped.y, 4.0f);
    const curve::SourcePoint clamped = curve::clampInside({5.0f, 52.0f}, 100, 50);
    EXPECT_FLOAT_EQ(clamped.y, 49.0f);

    // Waves off: every pixel from its own position.
    SampleRecorder r(area(3, 3, 16, 9));
    curve::renderRaster(r, r.work, {5, 20, 5, 20, 0, 0}, {0, 0, 0});
    for (int32_t y = 3; y < 12; ++y)
        for (int32_t x = 3; x < 19; ++x) {
            EXPECT_EQ(r.srcX(x, y), float(x - 3));
            EXPECT_EQ(r.srcY(x, y), float(y - 3));
        }
}

TEST(CurveRaster, UncoveredPixelsFollowTheTreatment) {
    // A vertical wave of width 30 moves sources left of 0 on the left edge of row 0.
    const curve::RasterSettings base{1, 0, 0, 30, 1, 0};
    const float start = curve::rasterSource(base, 0, 0, 50, 20, 5, 0).x;
    ASSERT_LT(start, 0.0f);
    struct Case {
        int32_t treatment;
        int32_t opacity;
        float expectX;  // NaN: a fill
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {{curve::kRasterClear, 0, nan},
                          {curve::kRasterWrap, 0xFFFF, start + 50.0f},
                          {curve::kRasterEdge, 0xFFFF, 0.0f},
                          {curve::kRasterColour2, 0xFFFF, nan},
                          {9, 0, nan}};
    for (const Case& c : cases) {
        curve::RasterSettings raster = base;
        raster.treatment = c.treatment;
        SampleRecorder r(area(0, 0, 50, 20));
        curve::renderRaster(r, r.work, raster, {1, 2, 3});
        EXPECT_EQ(r.written[r.at(0, 0)], c.opacity) << c.treatment;
        if (std::isnan(c.expectX))
            EXPECT_TRUE(std::isnan(r.sx[r.at(0, 0)])) << c.treatment;
        else
            EXPECT_NEAR(r.srcX(0, 0), c.expectX, 1e-3) << c.treatment;
    }
}

TEST(CurveMends, UnlimitedFieldsKeepEverySamplePositionFinite) {
    const int32_t big = std::numeric_limits<int32_t>::max();
    const int32_t small = std::numeric_limits<int32_t>::min();
    auto allFinite = [](const SampleRecorder& r) {
        for (const auto& c : r.calls)
            if (!std::isfinite(c[0]) || !std::isfinite(c[1]) || std::fabs(c[0]) > 2e7f ||
                std::fabs(c[1]) > 2e7f)
                return false;
        return true;
    };
    for (int32_t strength : {big, small}) {
        SampleRecorder r(area(0, 0, 12, 8));
        curve::renderQuarterRipple(r, r.work, 3, 30, strength);
        EXPECT_TRUE(allFinite(r)) << strength;
    }
    for (int32_t curvature : {big, small, -200, 0})
        for (int32_t viewpoint : {big, small, 0}) {
            SampleRecorder r(area(0, 0, 9, 7));
            curve::renderPipe(r, r.work, {curvature % 2 == 0 ? 0 : 1, viewpoint, curvature}, true);
            EXPECT_TRUE(allFinite(r)) << curvature << " " << viewpoint;
        }
    for (int32_t treatment : {curve::kRasterWrap, curve::kRasterEdge}) {
        SampleRecorder r(area(0, 0, 9, 7));
        curve::renderRaster(r, r.work, {big, big, big, big, 3, treatment}, {0, 0, 0});
        EXPECT_TRUE(allFinite(r)) << treatment;
        for (const auto& c : r.calls) {
            EXPECT_GE(c[0], 0.0f);
            EXPECT_LT(c[0], 9.0f);
        }
    }
}
