// The fractal rules against a plain complex-number reference, their hand-worked edge points,
// the block walk over the plane and the full render's size, placement and per-pixel counts.
#include <complex>
#include <vector>

#include <gtest/gtest.h>

#include "tools/params/fractal/fractal_params.h"
#include "tools/params/fractal/fractal_render.h"

namespace {

using JQ::FractalParams;

// Checks the fractal kernels against a second implementation in std::complex, then the walk over
// the plane, then a full render that uses both. This helper sets up a single point, and
// iterateKind returns its count, where 0 means the point did not escape or settle within the
// allowed steps. The walk tests call beginRender first, since it derives the steps, start position
// and counters that advanceBlock then moves. The render test puts counts into the red plane and
// compares them with the same reference.
FractalParams fractalAt(int32_t kind, double x, double y, int32_t maxIterations, double kRe = 0,
                        double kIm = 0) {
    FractalParams p;
    p.kind = kind;
    p.x = x;
    p.y = y;
    p.maxIterations = maxIterations;
    p.kRe = kRe;
    p.kIm = kIm;
    return p;
}

// Escape counts written straight from the rules with std::complex.
int32_t fractalReference(int32_t kind, std::complex<double> c, std::complex<double> k,
                         int32_t max) {
    // Kind 6 starts from the point itself and adds k at each step; the other kinds start from 0
    // and add c.
    std::complex<double> w = kind == 6 ? c : 0.0;
    // Counting starts at 1, so an escape in the very first step differs from the 0 for no escape.
    for (int32_t n = 1; n <= max; ++n) {
        if (kind <= 3) {
            w = w * w + c;
            // Squares the sum kind more times: kind 2 gives (w * w + c) to the fourth power.
            for (int32_t s = 0; s < kind; ++s) w = w * w;
        } else if (kind == 4) {
            // Written out in parts because k.real() is subtracted in the real part but added in
            // the imaginary one, which a plain product k * w would not give.
            const double a = w.real(), b = w.imag();
            w = {a * a - b * b - k.real() * a + k.imag() * b + c.real(),
                 2 * a * b - k.imag() * a + k.real() * b + c.imag()};
        } else {
            w = w * w + k;
        }
        // norm is the squared length, and exactly 4 goes on. For c = 2, step 1 gives w = 2 and
        // norm 4, step 2 gives w = 6 and norm 36, so the count is 2.
        if (std::norm(w) > 4) return n;
    }
    return 0;
}

TEST(FractalRules, HandWorkedPoints) {
    struct Case {
        int32_t kind;
        double x, y;
        int32_t max;
        int32_t count;
    };
    const Case cases[] = {
        {0, 0, 0, 100, 0},  // never escapes
        {0, 2, 0, 100, 2},  // |w|^2 = 4 after step 1 is not above 4
        {6, 3, 0, 100, 1},  // 9 squared
        {6, 0, 1, 100, 0},  // i, -1, 1, 1, ... stays on the unit circle
        {6, 1, 0, 100, 0},
        {6, 1, 0, 100, 0},       // on the unit circle
        {6, -0.5, 0.2, 100, 0},  // inside the unit disc
        {5, 0, 0, 100, 0},       // the origin gives 0 at once
        {5, 0.000004, -0.000004, 100, 0},
        {5, 1, 0, 100, 4},  // the step change settles at step 4
        {7, 2, 0, 100, 0},  // no such kind
    };
    for (const Case& c : cases) {
        const FractalParams p = fractalAt(c.kind, c.x, c.y, c.max);
        EXPECT_EQ(p.iterateKind(), c.count) << "kind " << c.kind << " at " << c.x << "," << c.y;
    }
    // The point lies outside radius 2 (6.25 + 2.25 = 8.5), but with no steps allowed the count is
    // 0 for these kinds.
    for (int32_t kind = 0; kind <= 6; ++kind)
        EXPECT_EQ(fractalAt(kind, 2.5, 1.5, 0).iterateKind(), 0) << "kind " << kind;
}

TEST(FractalRules, MatchComplexReferenceOverAGrid) {
    const std::complex<double> k(0.3, -0.4);
    // Kind 5 is left out because it counts steps until the value settles, and the reference knows
    // escapes only.
    for (int32_t kind : {0, 1, 2, 3, 4, 6}) {
        for (int32_t i = 0; i <= 24; ++i) {
            for (int32_t j = 0; j <= 24; ++j) {
                // 25 points a side, 0.125 apart, cover -2.2 to 0.8 and -1.5 to 1.5.
                const std::complex<double> c(-2.2 + i * 0.125, -1.5 + j * 0.125);
                const FractalParams p = fractalAt(kind, c.real(), c.imag(), 60, k.real(), k.imag());
                ASSERT_EQ(p.iterateKind(), fractalReference(kind, c, k, 60))
                    << "kind " << kind << " at " << c;
            }
        }
    }
}

TEST(FractalWalk, BeginRenderStepsAndCounters) {
    JQ::FractalSettings s;  // -2.2 .. 0.8 by -1.5 .. 1.5
    FractalParams full;
    full.width = full.height = 300;
    full.size = 300;
    full.blockSize = 1;
    full.beginRender(s);
    EXPECT_DOUBLE_EQ(full.xStep, 3.0 / 300);
    EXPECT_DOUBLE_EQ(full.yStep, 3.0 / 300);
    EXPECT_EQ(full.columnsPerRow, 300);
    EXPECT_EQ(full.rowsLeft, 300);
    EXPECT_EQ(full.x, -2.2);
    EXPECT_EQ(full.rowStartY, -1.5);

    // A wide preview in blocks of 8: the x step serves both axes, counts rounded up.
    s.yMax = 0.5;  // 2 high
    FractalParams wide;
    wide.width = 200;
    wide.height = 100;
    wide.size = 200;
    wide.blockSize = 8;
    wide.beginRender(s);
    // A width of 3 over 200 pixels is 0.015 a pixel, or 0.12 for a block of 8.
    EXPECT_DOUBLE_EQ(wide.xStep, 3.0 / 200 * 8);
    EXPECT_DOUBLE_EQ(wide.yStep, wide.xStep);
    EXPECT_EQ(wide.columnsLeft, 25);
    // 100 / 8 = 12.5, so a thirteenth row covers the last half block.
    EXPECT_EQ(wide.rowCount, 13);
    // Starts from parameters already used once, so beginRender must set the steps anew. Now the
    // height is the longer side, and its 2 / 200 * 8 = 0.08 serves both axes.
    FractalParams tall = wide;
    tall.width = 100;
    tall.height = 200;
    tall.beginRender(s);
    EXPECT_DOUBLE_EQ(tall.yStep, 2.0 / 200 * 8);
    EXPECT_DOUBLE_EQ(tall.xStep, tall.yStep);
}

TEST(FractalWalk, AdvanceWrapsAtRowEnd) {
    JQ::FractalSettings s;
    FractalParams p;
    p.width = 3;
    p.height = 2;
    p.size = 3;
    p.blockSize = 1;
    p.beginRender(s);
    p.advanceBlock();
    p.advanceBlock();
    EXPECT_DOUBLE_EQ(p.x, -2.2 + 2 * p.xStep);
    // The current block is still counted as left: two of three columns are passed and one remains.
    EXPECT_EQ(p.columnsLeft, 1);
    EXPECT_EQ(p.columnPosition, 2);
    p.advanceBlock();
    // Compared exactly, because a new row starts again from the stored left edge and rounding from
    // the added steps must not carry over.
    EXPECT_EQ(p.x, -2.2);
    EXPECT_DOUBLE_EQ(p.y, -1.5 + p.yStep);
    EXPECT_EQ(p.columnsLeft, 3);
    EXPECT_EQ(p.rowsLeft, 1);
    EXPECT_EQ(p.columnPosition, 0);
    EXPECT_EQ(p.rowPosition, 1);
}

TEST(FractalRender, SizePlacementAndCountsPerPixel) {
    struct Case {
        int32_t w, h, side, ox, oy;
    };
    // The side is the longer of width and height, and the offset centres the square on the shorter
    // one: (200 - 300) / 2 = -50. For 24 by 17, -7 / 2 is cut towards zero to -3.
    const Case cases[] = {
        {300, 200, 300, 0, -50}, {200, 300, 300, -50, 0}, {1, 1, 1, 0, 0}, {24, 17, 24, 0, -3}};
    for (const Case& c : cases) {
        JQ::FractalSettings s;
        s.maxIterations = 30;
        FractalParams p;
        int32_t rows = 0;
        // The count goes into red so the picture can be read back.
        auto colorOf = [](int32_t column, int32_t row, int32_t n) {
            return std::array<uint16_t, 3>{static_cast<uint16_t>(n), static_cast<uint16_t>(column),
                                           static_cast<uint16_t>(row)};
        };
        JQ::FractalPicture pic = JQ::renderFull(p, s, c.w, c.h, colorOf, [&] { ++rows; });
        ASSERT_TRUE(pic.layer);
        EXPECT_EQ(pic.layer->width, c.side);
        EXPECT_EQ(pic.layer->height, c.side);
        EXPECT_EQ(pic.offset.x, c.ox);
        EXPECT_EQ(pic.offset.y, c.oy);
        // The callback runs once per row of the square, so 24 by 17 gives 24 calls, not 17.
        EXPECT_EQ(rows, c.side);
        // The small square is enough to compare single pixels with the reference.
        if (c.side != 24) continue;
        const double step = 3.0 / 24;
        for (int32_t r = 0; r < 24; r += 5) {
            for (int32_t i = 0; i < 24; i += 3) {
                const std::complex<double> pt(-2.2 + i * step, -1.5 + r * step);
                const int32_t n = fractalReference(0, pt, 0, 30);
                EXPECT_EQ(pic.layer->plane(0)->getPixel({i, r}), n) << i << "," << r;
                // A point with count 0 has green 0 and not its column, so the colour from colorOf
                // does not reach such pixels.
                EXPECT_EQ(pic.layer->plane(1)->getPixel({i, r}), n == 0 ? 0 : i);
            }
        }
    }
}

TEST(FractalColors, KeepsBothColoursAndFirstHue) {
    JQ::FractalColors colors;
    colors.setColors({0, 65535, 0, 0xFFFF}, {1, 2, 3, 0xFFFF});
    // Pure green lies at 120 degrees, so firstHue comes from the first colour and not the second.
    EXPECT_FLOAT_EQ(colors.firstHue, 120.0f);
    EXPECT_EQ(colors.second, (JQ::FractalColor16{1, 2, 3, 0xFFFF}));
}

}  // namespace
