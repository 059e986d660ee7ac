/*
 * Checks the functions that blend a pixel with its neighbour in sixteenths, and the copies used
 * without smoothing, against values worked out by hand. Rows and columns take their input in
 * different layouts, so viaRows and viaColumn each lay out the same two pixels as their function
 * needs and return the result as one quad. That lets a single table of cases drive both. The
 * output alpha starts at a marker value, which shows whether a plain function has left it alone.
 */
#include "engine/display/zoom/interpolation_rows.h"

#include <gtest/gtest.h>

#include <array>

namespace JQ {
namespace {

using BlendQuad = std::array<uint16_t, 4>;  // alpha, red, green, blue

// Two pixels side by side in four planes of stride 2: the current one and its neighbour.
struct PlanarPair {
    // Plane p holds the current pixel at 2p and its neighbour at 2p + 1.
    uint16_t planes[8];
    PlanarPair(BlendQuad a, BlendQuad b) {
        for (int p = 0; p < 4; ++p) {
            planes[p * 2] = a[p];
            planes[p * 2 + 1] = b[p];
        }
    }
};

// A plain function is given the planes from red onwards, one stride of 2 further in, yet still
// writes its colours to places 1 to 3 of the output.
BlendQuad viaRows(RowBlendFn fn, BlendQuad a, BlendQuad b, bool plain) {
    PlanarPair pair(a, b);
    BlendQuad out = {0x1234, 0, 0, 0};
    fn(out.data(), pair.planes + (plain ? 2 : 0), 2, 1, 1);
    return out;
}

// Here the input is interleaved pixel by pixel while the output has one pointer target per plane,
// the reverse of the row layout.
BlendQuad viaColumn(ColumnBlendFn fn, BlendQuad a, BlendQuad b) {
    const uint16_t interleaved[8] = {a[0], a[1], a[2], a[3], b[0], b[1], b[2], b[3]};
    uint16_t planes[4] = {0x1234, 0, 0, 0};
    ColumnPassState pass{interleaved, planes, 1};
    fn(pass);
    return {planes[0], planes[1], planes[2], planes[3]};
}

// The blends as the formulas give them, worked by hand.
TEST(InterpolationRows, AlphaFamiliesAgreeWithTheWorkedCases) {
    // A pixel's colour weight is its alpha times its sixteenths, shifted down by 16, so a small
    // product drops to 0. 4369 x 15 = 65535 gives weight 0 and no colour, while 4370 x 15 = 65550
    // gives 1 and keeps it. Alpha is blended separately and survives either way.
    struct Case {
        int k;
        BlendQuad a, b, want;
        const char* why;
    } cases[] = {
        {8, {65535, 100, 100, 100}, {65535, 201, 201, 201}, {65535, 150, 150, 150}, "equal alphas"},
        {1, {4369, 1000, 2000, 3000}, {65535, 9, 9, 9}, {8191, 0, 0, 0}, "4369 x 15 < 65536"},
        {1, {4370, 1000, 2000, 3000}, {65535, 9, 9, 9}, {8192, 1000, 2000, 3000}, "threshold"},
        {15, {65535, 7, 7, 7}, {0, 9, 9, 9}, {4095, 0, 0, 0}, "weight 1 never counts"},
        {0, {4095, 7, 7, 7}, {9, 9, 9, 9}, {4095, 0, 0, 0}, "member 0 below 4096"},
        {0, {4096, 7, 7, 7}, {9, 9, 9, 9}, {4096, 7, 7, 7}, "member 0 at 4096"},
        {5, {0, 7, 7, 7}, {0, 9, 9, 9}, {0, 0, 0, 0}, "equal alphas of 0"},
        // w0 = 40000 * 12 >> 16 = 7, w1 = 60000 * 4 >> 16 = 3: (7 x 1000 + 3 x 2000) / 10 = 1300
        {4,
         {40000, 1000, 1000, 1000},
         {60000, 2000, 2000, 2000},
         {45000, 1300, 1300, 1300},
         "weighted colours"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(viaRows(interpolateRowsAlpha[c.k], c.a, c.b, false), c.want) << c.why;
        EXPECT_EQ(viaColumn(interpolateColumnAlpha[c.k], c.a, c.b), c.want) << c.why;
    }
}

TEST(InterpolationRows, PlainFamiliesBlendEveryFractionAndLeaveAlpha) {
    for (int k = 0; k < 16; ++k) {
        const BlendQuad a = {1, 100, 65535, 0}, b = {2, 201, 0, 65535};
        BlendQuad want = {0x1234, 0, 0, 0};
        // The division truncates: at k = 8, 100 and 201 give 2408 / 16 = 150. The sums are formed
        // in int, so 16 x 65535 does not overflow.
        for (int c = 1; c < 4; ++c)
            want[c] = static_cast<uint16_t>(((16 - k) * a[c] + k * b[c]) / 16);
        EXPECT_EQ(viaRows(interpolateRowsPlain[k], a, b, true), want) << k;
        EXPECT_EQ(viaColumn(interpolateColumnPlain[k], a, b), want) << k;
    }
}

// The neighbour's values must never appear in a copy. For a pixel of alpha 0 the row copy clears
// the colours, but the column copy passes them on.
TEST(InterpolationRows, CopiesWithoutSmoothing) {
    const BlendQuad clear = {0, 7, 8, 9}, other = {65535, 1, 1, 1};
    EXPECT_EQ(viaRows(copyRowsAlpha, clear, other, false), (BlendQuad{0, 0, 0, 0}));
    EXPECT_EQ(viaColumn(copyColumnAlpha, clear, other), clear);
    EXPECT_EQ(viaRows(copyRowsPlain, clear, other, true), (BlendQuad{0x1234, 7, 8, 9}));
    EXPECT_EQ(viaColumn(copyColumnPlain, clear, other), (BlendQuad{0x1234, 7, 8, 9}));
}

}  // namespace
}  // namespace JQ
