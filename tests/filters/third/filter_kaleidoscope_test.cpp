// The kaleidoscope command and engine: the record's angle reduction, the clamps, and runs against
// a reference written here from the mapping and the mirrored alpha-weighted sample.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <vector>

#include "filters/filter_factory.h"
#include "filters/filter_makers.h"
#include "filters/third/commands/filter_kaleidoscope_command.h"
#include "tests/filters/third/third_picture_reference.h"

using third_picture::Planes;

namespace {

// Builds the engine through the command's record. The angle travels as the bits of a float in an
// integer field, so a plain conversion to int would give a different angle.
std::unique_ptr<FilterKaleidoscopeWithData> kaleidoscopeEngine(int32_t divisions, float angle,
                                                               int32_t reflect) {
    return CFilterKaleidoscope::apply({{3600, divisions, std::bit_cast<int32_t>(angle), reflect}});
}

// The mirrored sample: |x|, folded back at the far edge, fetched clamped.
third_picture::Pixel kaleidoscopeSample(const Planes& in, float x, float y) {
    // Folds once at each end: for n = 10, -3 becomes 3 and 12 becomes 10 - 2 - 1 = 7. A point
    // further out, such as 25, would go negative and is held at 0.
    auto fold = [](float v, int32_t n) {
        v = std::fabs(v);
        if (v >= float(n)) v = std::fmax(0.0f, float(n) - (v - float(n)) - 1.0f);
        return v;
    };
    x = fold(x, in.w);
    y = fold(y, in.h);
    const int32_t x0 = int32_t(x), y0 = int32_t(y);
    // The fold keeps x0 inside, but x0 + 1 can pass the last column, which then repeats.
    auto cx = [&](int32_t v) { return std::clamp(v, 0, in.w - 1); };
    auto cy = [&](int32_t v) { return std::clamp(v, 0, in.h - 1); };
    return third_picture::blendFour(
        third_picture::pixelAt(in, cx(x0), cy(y0)), third_picture::pixelAt(in, cx(x0 + 1), cy(y0)),
        third_picture::pixelAt(in, cx(x0), cy(y0 + 1)),
        third_picture::pixelAt(in, cx(x0 + 1), cy(y0 + 1)), x - float(x0), y - float(y0));
}

struct Point {
    float x, y;
};

// The source point of output pixel (x, y) from the mapping's steps (single precision as given).
Point referencePoint(int32_t w, int32_t h, int32_t divisions, int32_t angle, int32_t reflect,
                     int32_t x, int32_t y) {
    // The centre lies between pixels for even sizes. A size of one pixel would give 0, which
    // divides below, so 1 takes its place.
    float cx = float(w - 1) * 0.5f, cy = float(h - 1) * 0.5f;
    if (cx == 0) cx = 1;
    if (cy == 0) cy = 1;
    // There are 2^divisions segments: 4 divisions make 16 of 22.5 degrees.
    const float segment = 360.0f / float(1 << divisions);
    float dx = float(x) - cx, dy = cy - float(y);
    // Stretches the shorter axis so that angles are measured in a square. Multiplying before
    // dividing is part of the result, since the rows are compared bit for bit.
    if (cx > cy)
        dy = dy * cx / cy;
    else
        dx = dx * cy / cx;
    const float big = std::max(cx, cy);
    // Selects the corners outside the diamond that joins the middles of the four sides. It uses
    // the unstretched distances, and any reflect value other than 1 leaves the corners alone.
    if (reflect == 1 && std::fabs(float(x) - cx) / cx + std::fabs(cy - float(y)) / cy > 1) {
        const float ax = std::fabs(dx), ay = std::fabs(dy);
        // Mirrors the corner across the diamond's edge: with big = 30, the distances (25, 20)
        // become (10, 5). The signs are lost, so the result lies up and to the right, except with
        // one division, where the lower half stays below.
        dx = big - ay;
        dy = (divisions == 1 && float(y) > cy) ? ax - big : big - ax;
    }
    // With dx first, the angle starts at straight up and grows clockwise.
    float t = std::atan2(dx, dy);
    // Degrees by two divisions, kept in this form for its rounding. Zero is left out because it
    // would be a divisor.
    if (t != 0) t = 180.0f / (3.1415927f / t);
    if (t < 0) t += 360.0f;
    double f = std::fmod(double(t), double(segment));
    // Every second segment runs backwards, so neighbours meet without a seam: with 22.5 degrees,
    // 50 lies 5 into segment 2, and 40 lies 17.5 into segment 1 and also becomes 5.
    if (int32_t(t / segment) % 2 == 1) f = segment - f;
    const float turn = float((f + angle) * 0.01745329277777778);
    const float r = std::sqrt(dx * dx + dy * dy);
    float ox = r * std::sin(turn), oy = r * std::cos(turn);
    // Undoes the stretch after the turn, again on the shorter axis only.
    if (cx > cy)
        oy = oy * cy / cx;
    else
        ox = ox * cx / cy;
    // The offsets count upwards while rows count downwards, hence the minus.
    return {cx + ox, cy - oy};
}

// The kaleidoscope of a whole area.
Planes kaleidoscopeReference(const Planes& in, int32_t divisions, int32_t angle, int32_t reflect) {
    Planes out(in.w, in.h);
    for (int32_t y = 0; y < in.h; ++y)
        for (int32_t x = 0; x < in.w; ++x) {
            const Point at = referencePoint(in.w, in.h, divisions, angle, reflect, x, y);
            const auto p = kaleidoscopeSample(in, at.x, at.y);
            for (int c = 0; c < 4; ++c) out.at(c, x, y) = p[size_t(c)];
        }
    return out;
}

}  // namespace

TEST(KaleidoscopeCommand, AngleReductionAndClamps) {
    // The makers have to be registered before createFilter is asked for the command.
    registerFilterCommandMakers();
    EXPECT_TRUE(createFilter(CFilterKaleidoscope::kCommandId));
    EXPECT_EQ(CFilterKaleidoscope().macroId(), 538);
    EXPECT_EQ(CFilterKaleidoscope().paramSize(), 16);
    // The wanted values fit these steps: cut toward zero, add 720 if negative, then take off 360
    // once if 360 or more is left. So -11.25 gives -11, 709, 349, while -800 stops at -80. Values
    // that are not finite give 0.
    struct Case {
        float record;
        int32_t want;
    } cases[] = {{-11.25f, 349},
                 {400.0f, 40},
                 {-800.0f, -80},
                 {359.9f, 359},
                 {360.0f, 0},
                 {-0.5f, 0},
                 {-360.0f, 0},
                 {0.0f, 0},
                 {std::nanf(""), 0},
                 {std::numeric_limits<float>::infinity(), 0},
                 {-1e30f, INT32_MIN + 720},
                 {1e30f, INT32_MAX - 360}};
    for (const Case& c : cases) EXPECT_EQ(kaleidoscopeAngle(c.record), c.want) << c.record;
    // Divisions are held to 1..10.
    for (auto [divisions, want] : {std::pair{0, 1}, {-4, 1}, {11, 10}, {5, 5}}) {
        auto engine = kaleidoscopeEngine(divisions, 0, 0);
        EXPECT_EQ(engine->geometry().divisions, want);
        EXPECT_FLOAT_EQ(engine->geometry().segmentAngle, 360.0f / float(1 << want));
    }
    // A record with another leading code yields no engine.
    EXPECT_FALSE(CFilterKaleidoscope::apply({{3601, 4, 0, 0}}));
    EXPECT_STREQ(kaleidoscopeEngine(4, 0, 0)->displayName(), "万華鏡");
}

TEST(KaleidoscopeEngine, MatchesTheReference) {
    struct Case {
        int32_t w, h, divisions;
        float angle;
        int32_t reflect;
    } cases[] = {{60, 60, 4, -11.25f, 0},
                 {90, 50, 1, 0, 1},
                 {40, 70, 3, 123, 1},
                 {70, 45, 10, 359, 0},
                 {33, 33, 2, 45, 1}};
    for (const Case& c : cases) {
        const Planes in = third_picture::randomPlanes(c.w, c.h, uint32_t(c.w + c.divisions));
        auto engine = kaleidoscopeEngine(c.divisions, c.angle, c.reflect);
        const Planes out = third_picture::runFilter(*engine, in);
        // The reference takes whole degrees, so the angle goes through the reduction checked in
        // the test above.
        const Planes want =
            kaleidoscopeReference(in, c.divisions, kaleidoscopeAngle(c.angle), c.reflect);
        EXPECT_LE(third_picture::shareBeyond(out, want, 1), 0.001)
            << c.w << "x" << c.h << " divisions " << c.divisions;
    }
}

TEST(KaleidoscopeEngine, TwoSegmentsMirrorTheRightHalf) {
    // A smooth picture, so the mapping's rounding moves no value far.
    Planes in(41, 30);
    // The largest value is 40 * 1500 + 29 * 40 + 2 = 61162, which fits 16 bits. A step of one
    // column is worth 1500, far above the tolerance of 40.
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 41; ++x)
            for (int c = 0; c < 3; ++c) in.at(c, x, y) = uint16_t(x * 1500 + y * 40 + c);
    auto engine = kaleidoscopeEngine(1, 0, 0);
    const Planes out = third_picture::runFilter(*engine, in);
    for (int32_t y = 1; y < 29; ++y)
        for (int32_t x = 0; x < 41; ++x) {
            // Two segments of 180 degrees: the right half shows itself and the left half its
            // mirror about column 20, so x = 5 reads from 35.
            const int32_t from = x >= 20 ? x : 40 - x;
            EXPECT_NEAR(out.at(0, x, y), in.at(0, from, y), 40) << x << "," << y;
        }
}

TEST(KaleidoscopeEngine, TransparentPictureAndOnePixelWideArea) {
    // A fully transparent layer: every sample has four transparent neighbours and stays clear.
    const Planes clear(20, 20, 5000, 0);
    auto engine = kaleidoscopeEngine(4, 30, 1);
    const Planes out = third_picture::runFilter(*engine, clear);
    // Only the opacity plane is checked; the colour of a clear pixel is left open.
    for (uint16_t v : out.p[3]) ASSERT_EQ(v, 0);
    const Planes column = third_picture::randomPlanes(1, 25, 4, 0);
    auto narrow = kaleidoscopeEngine(3, 10, 1);
    const Planes thin = third_picture::runFilter(*narrow, column);
    EXPECT_LE(third_picture::shareBeyond(thin, kaleidoscopeReference(column, 3, 10, 1), 1), 0.001);
}

TEST(KaleidoscopeGeometry, RowsMatchThePlainMapping) {
    // Every pixel, bit for bit: a row is mapped in mirrored column pairs, which must agree with
    // the point-by-point mapping for odd and even sizes, wide and tall areas, folded corners
    // (both fold rules) and the one-column area whose centre is replaced.
    struct Case {
        int32_t w, h, divisions, angle, reflect;
    } cases[] = {{64, 64, 4, 10, 1},  {65, 65, 4, 10, 1}, {97, 40, 1, 0, 1},    {40, 97, 1, 90, 1},
                 {51, 30, 2, 349, 0}, {30, 51, 3, 45, 1}, {80, 81, 10, 359, 1}, {81, 80, 5, -80, 0},
                 {2, 9, 4, 10, 1},    {1, 25, 3, 10, 1},  {25, 1, 3, 10, 1},    {1, 1, 1, 0, 1},
                 {33, 21, 6, 200, 7}};
    for (const Case& c : cases) {
        // The geometry is filled in directly, not through a record, so values such as an angle of
        // -80 or a reflect of 7 reach it as written.
        KaleidoscopeGeometry g;
        g.divisions = c.divisions;
        g.segmentAngle = 360.0f / float(1 << c.divisions);
        g.angle = c.angle;
        g.reflect = c.reflect;
        g.setArea(c.w, c.h);
        std::vector<float> sx(size_t(c.w)), sy(size_t(c.w));
        int32_t wrong = 0;
        for (int32_t y = 0; y < c.h; ++y) {
            // One call fills the source points of a whole row, so both buffers hold one float per
            // column and are reused.
            g.mapRow(y, sx, sy);
            for (int32_t x = 0; x < c.w; ++x) {
                const Point want = referencePoint(c.w, c.h, c.divisions, c.angle, c.reflect, x, y);
                // Comparing bits also tells 0 from -0, which == would not.
                if (std::bit_cast<uint32_t>(sx[size_t(x)]) == std::bit_cast<uint32_t>(want.x) &&
                    std::bit_cast<uint32_t>(sy[size_t(x)]) == std::bit_cast<uint32_t>(want.y))
                    continue;
                // Only the first three differences are printed, but counting goes on so the final
                // check shows the total.
                if (++wrong <= 3)
                    ADD_FAILURE() << c.w << "x" << c.h << " divisions " << c.divisions << " pixel "
                                  << x << "," << y << ": " << sx[size_t(x)] << "," << sy[size_t(x)]
                                  << " want " << want.x << "," << want.y;
            }
        }
        EXPECT_EQ(wrong, 0) << c.w << "x" << c.h << " divisions " << c.divisions;
    }
}

TEST(KaleidoscopeGeometry, RemainderHasTheBitsOfFmod) {
    // Around every segment edge, where the single-precision quotient rounds up to the next
    // whole number just below it, and at the ends of the range (0, -0 and 360).
    for (int32_t divisions = 1; divisions <= 10; ++divisions) {
        // 360 divided by these powers of two is exact in single precision, so the edges themselves
        // carry no rounding.
        const float segment = 360.0f / float(1 << divisions);
        std::vector<float> ts{0.0f, -0.0f, 360.0f, 1e-30f, 359.99997f};
        for (int32_t m = 1; m <= 1 << divisions; ++m) {
            float t = float(m) * segment;
            // Steps four floats below the edge, so the nine values collected next are four below
            // it, the edge and four above. At 360 the loop ends with the edge itself.
            for (int32_t step = 0; step < 4; ++step) t = std::nextafter(t, 0.0f);
            for (int32_t step = 0; step < 9 && t <= 360.0f; ++step) {
                ts.push_back(t);
                t = std::nextafter(t, 400.0f);
            }
        }
        for (float t : ts) {
            // fmod is exact, so any difference in the bits comes from the quick form. It also
            // keeps the sign of -0.
            const double want = std::fmod(double(t), double(segment));
            const double got = kaleidoscopeRemainder(t, segment);
            ASSERT_EQ(std::bit_cast<uint64_t>(got), std::bit_cast<uint64_t>(want))
                << "t " << t << " divisions " << divisions;
        }
    }
}

TEST(KaleidoscopeEngine, MirroredCornersAndOddSizesMatchExactly) {
    // The folded corners pair up columns whose samples are shared; odd and even widths put the
    // middle column alone or not. Same blend as the reference, so no value may move.
    for (auto [w, h] : {std::pair{31, 20}, {32, 21}, {2, 7}}) {
        const Planes in = third_picture::randomPlanes(w, h, uint32_t(w * h));
        // One division and four divisions take the two different fold rules for the lower corners.
        for (int32_t divisions : {1, 4}) {
            auto engine = kaleidoscopeEngine(divisions, 10, 1);
            const Planes out = third_picture::runFilter(*engine, in);
            // A limit of 0 and a share of exactly 0 demand equality in every value, where the
            // larger pictures above allow one unit.
            EXPECT_EQ(
                third_picture::shareBeyond(out, kaleidoscopeReference(in, divisions, 10, 1), 0),
                0.0)
                << w << "x" << h << " divisions " << divisions;
        }
    }
}
