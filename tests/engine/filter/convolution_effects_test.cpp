// Outline extraction and soft focus against direct per-pixel references.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "convolution_test_buffers.h"
#include "engine/filter/convolution/outline_rows.h"
#include "engine/filter/convolution/soft_rows.h"

namespace JQ::Pinsel {
namespace {

using ConvolutionTest::TestBuffers;

// Reads only source and coverage and writes only result, so the order of the pixels does not
// matter. Operator 2 is Sobel, 1 is Roberts, and any other value, such as the 7 in the test, takes
// the forward differences.
void referenceOutline(TestBuffers& b, int32_t op, bool invert) {
    for (int32_t y = 0; y < b.height; ++y)
        for (size_t c = 0; c < b.source.size(); ++c) {
            for (int32_t x = 0; x < b.width; ++x) {
                const size_t p = b.index(x, y);
                if (b.coverage[p] == 0) continue;
                const double centre = b.source[c][p];
                // An uncovered neighbour counts as equal to the centre, so the border of the
                // selection, and the zero margin around the work area, do not show up as edges.
                const auto at = [&](int dx, int dy) {
                    const size_t q = b.index(x + dx, y + dy);
                    return b.coverage[q] ? double(b.source[c][q]) : centre;
                };
                double gx = 0, gy = 0;
                if (op == 2) {
                    gx = 2 * (at(1, 0) - at(-1, 0)) + at(1, -1) + at(1, 1) - at(-1, -1) - at(-1, 1);
                    gy = 2 * (at(0, 1) - at(0, -1)) + at(-1, 1) + at(1, 1) - at(-1, -1) - at(1, -1);
                } else if (op == 1) {
                    gx = at(1, 0) - at(0, 1);
                    gy = centre - at(1, 1);
                } else {
                    gx = centre - at(0, 1);
                    gy = centre - at(1, 0);
                }
                // The clamp comes before the cast: a full vertical step under Sobel gives 4 x
                // 65535 = 262140, which would wrap in 16 bits.
                b.result[c][p] = static_cast<uint16_t>(
                    std::min(65535.0, std::trunc(std::sqrt(gx * gx + gy * gy))));
            }
            // The inversion runs over the whole row, uncovered pixels included. These were skipped
            // above and still hold the source copy, so an uncovered 0x1234 ends as 0xEDCB.
            if (invert)
                for (int32_t x = 0; x < b.width; ++x) {
                    uint16_t& v = b.result[c][b.index(x, y)];
                    v = static_cast<uint16_t>(0xFFFF - v);
                }
        }
}

// A margin of 1 is enough, as the operators reach one cell in each direction.
TEST(OutlineRows, EqualsDirectReference) {
    for (int32_t op : {0, 1, 2, 7})
        for (bool invert : {false, true}) {
            TestBuffers got(29, 17, 1, 3, 11), want(29, 17, 1, 3, 11);
            for (int32_t y = 0; y < got.height; ++y) outlineRow(got.row(y), op, invert);
            referenceOutline(want, op, invert);
            EXPECT_EQ(got.result, want.result) << "operator " << op << " invert " << invert;
        }
}

// The fills include the margin. The second call must start again from the source: inverting the
// black result of the first would only show that the flip works.
TEST(OutlineRows, FlatAreaIsBlackOrInvertedWhite) {
    TestBuffers b(6, 3, 1, 1, 3);
    std::fill(b.coverage.begin(), b.coverage.end(), 0xFFFF);
    std::fill(b.source[0].begin(), b.source[0].end(), 0x5555);
    outlineRow(b.row(1), 1, false);
    EXPECT_EQ(b.result[0][b.index(2, 1)], 0);
    outlineRow(b.row(1), 1, true);
    EXPECT_EQ(b.result[0][b.index(2, 1)], 0xFFFF);
}

// Takes the mean colour from source but compares it with the pixel's present result, and replaces
// the pixel only where the mean is lighter.
void referenceSoft(TestBuffers& b, int32_t r) {
    const int64_t m = 2 * r + 1;
    auto before = b.result;
    for (int32_t y = 0; y < b.height; ++y)
        for (int32_t x = 0; x < b.width; ++x) {
            const size_t p = b.index(x, y);
            int64_t n = 0, s[3] = {0, 0, 0};
            for (int32_t dy = -r; dy <= r; ++dy)
                for (int32_t dx = -r; dx <= r; ++dx) {
                    const size_t q = b.index(x + dx, y + dy);
                    // Cells that are uncovered or fully transparent add neither to the sum nor to
                    // the count, so they do not darken the mean.
                    if (!b.coverage[q] || !b.sourceOpacity[q]) continue;
                    ++n;
                    for (size_t k = 0; k < 3; ++k) s[k] += b.source[k][q];
                }
            if (!b.coverage[p] || n == 0) continue;
            int64_t a[3];
            // A complete window multiplies by the truncated reciprocal of its cell count, which
            // can end one below the true quotient: with 9 cells and a sum of 900, 900 x 477218588
            // >> 32 is 99, not 100. Incomplete windows divide exactly by n.
            for (size_t k = 0; k < 3; ++k)
                a[k] =
                    n == m * m
                        ? static_cast<int64_t>(
                              (static_cast<__int128>(s[k]) * ((int64_t{1} << 32) / (m * m))) >> 32)
                        : s[k] / n;
            // Luminance is left scaled by 100 on both sides, so nothing is rounded. The comparison
            // is strict: at radius 0 the mean equals the pixel and nothing changes.
            const int64_t cur = 30 * before[0][p] + 59 * before[1][p] + 11 * before[2][p];
            if (30 * a[0] + 59 * a[1] + 11 * a[2] > cur)
                for (size_t k = 0; k < 3; ++k) b.result[k][p] = static_cast<uint16_t>(a[k]);
        }
}

TEST(SoftFocusRows, EqualsDirectReference) {
    for (int32_t r : {0, 1, 3}) {
        TestBuffers got(31, 13, 3, 3, 21), want(31, 13, 3, 3, 21);
        // A fully covered opaque patch so the exact-window reciprocal path is taken too.
        for (auto* t : {&got, &want})
            for (int32_t y = 2; y < 9; ++y)
                for (int32_t x = 5; x < 20; ++x)
                    t->coverage[t->index(x, y)] = t->sourceOpacity[t->index(x, y)] = 0xFFFF;
        for (int32_t y = 0; y < got.height; ++y) softFocusRow(got.row(y), r);
        referenceSoft(want, r);
        EXPECT_EQ(got.result, want.result) << "radius " << r;
    }
}

// Only three channels with a radius in range are processed. Each pair breaks one condition, and
// the result must stay untouched rather than partly written.
TEST(SoftFocusRows, LeavesOtherLayoutsAndBadRadiiAlone) {
    for (auto [channels, radius] :
         {std::pair{1, 2}, std::pair{4, 2}, std::pair{3, -1}, std::pair{3, 1001}}) {
        TestBuffers b(8, 4, 2, channels, 4);
        const auto before = b.result;
        for (int32_t y = 0; y < b.height; ++y) softFocusRow(b.row(y), radius);
        EXPECT_EQ(b.result, before) << channels << " channels, radius " << radius;
    }
}

}  // namespace
}  // namespace JQ::Pinsel
