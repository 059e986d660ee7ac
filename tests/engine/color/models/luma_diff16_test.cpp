/*
 * Checks the integer conversions between 16-bit RGB and luma with two colour differences, the
 * polar version of that form, and a table-based length of two components. Expected values are
 * either worked by hand or computed again in floating point beside the call. The round-trip test
 * sends one colour through both forms and compares their two ways back with each other.
 */
#include "engine/color/models/luma_diff16.h"
#include "engine/color/models/hypot16.h"

#include <gtest/gtest.h>

#include <cmath>

namespace JQ {
namespace {

TEST(LumaDiff16, ForwardAndBack) {
    int32_t y, cr, cb;
    rgbToLumaDiff16(65535, 0, 0, &y, &cr, &cb);
    EXPECT_EQ(y, 19455);  // 76 * 65535 >> 8
    EXPECT_EQ(cr, 65535 - 19455);
    EXPECT_EQ(cb, -19455);

    struct Row {
        int32_t y, cr, cb;
        uint16_t r, g, b;
    };
    const Row rows[] = {
        {65000, 1000, 0, 65535, 64493, 65000},  // red clamps; g = 65000 - 130000 / 256
        {100, -200, 0, 0, 201, 100},            // red clamps at 0; the quotient truncates to -101
        {1000, 0, -300, 1000, 1055, 700},       // -14100 / 256 truncates toward zero: -55
        {30000, 0, 0, 30000, 30000, 30000},
    };
    // These rows take 130 / 256 of Cr and 47 / 256 of Cb from luma to get green. Integer division
    // must round toward zero: -26000 / 256 gives -101 and green 201, while a right shift would
    // give -102 and green 202.
    for (const Row& r : rows) {
        uint16_t rr, gg, bb;
        lumaDiffToRgb16(r.y, r.cr, r.cb, &rr, &gg, &bb);
        EXPECT_EQ(rr, r.r) << r.y << "," << r.cr << "," << r.cb;
        EXPECT_EQ(gg, r.g) << r.y << "," << r.cr << "," << r.cb;
        EXPECT_EQ(bb, r.b) << r.y << "," << r.cr << "," << r.cb;
    }
}

TEST(LumaDiff16, PolarAnglesAndChroma) {
    int32_t y, chroma, angle;
    // Blue: Cb > 0 and Cr < 0, angle in the fourth quadrant brought into 0 .. 35999.
    rgbToLumaPolar16(0, 0, 65535, &y, &chroma, &angle);
    const int32_t cb = 65535 - 7423, cr = -7423;  // Y = 29 * 65535 >> 8 = 7423
    EXPECT_EQ(y, 7423);
    const double want = std::atan2(cr / 65535.0, cb / 65535.0) * 180.0 / 3.141592653589 * 100.0;
    // The negative angle is truncated before the full turn is added: about -727.9 becomes -727 and
    // then 35273. Adding first and truncating afterwards would give 35272.
    EXPECT_EQ(angle, static_cast<int32_t>(want) + 36000);
    const double x = cb / 65535.0, v = cr / 65535.0;
    EXPECT_EQ(chroma, static_cast<int32_t>(std::sqrt(x * x + v * v) * 65535.0));

    // A grey has both differences at zero, so its direction is undefined; the result is fixed at
    // angle 0.
    rgbToLumaPolar16(500, 500, 500, &y, &chroma, &angle);
    EXPECT_EQ(y, 500);
    EXPECT_EQ(chroma, 0);
    EXPECT_EQ(angle, 0);
}

TEST(LumaDiff16, PolarFormBackMatchesTheDifferenceForm) {
    // The way back is not an exact inverse (its green weights are rounded); the polar form
    // must land where the difference form lands, up to the hundredth-degree angle's loss.
    const uint16_t colours[][3] = {{65535, 0, 0},
                                   {1000, 40000, 20000},
                                   {0, 0, 65535},
                                   {12345, 54321, 33333},
                                   {30000, 30000, 30000}};
    for (const auto& c : colours) {
        int32_t y, cr, cb, chroma, angle;
        rgbToLumaDiff16(c[0], c[1], c[2], &y, &cr, &cb);
        uint16_t wr, wg, wb;
        lumaDiffToRgb16(y, cr, cb, &wr, &wg, &wb);
        rgbToLumaPolar16(c[0], c[1], c[2], &y, &chroma, &angle);
        ASSERT_GE(angle, 0);
        ASSERT_LT(angle, 36000);
        uint16_t r, g, b;
        lumaPolarToRgb16(y, chroma, angle, &r, &g, &b);
        // One hundredth of a degree at red's chroma of about 50018 moves a difference by nearly 9,
        // so 12 leaves a little room for the other truncations.
        EXPECT_NEAR(r, wr, 12) << c[0] << "," << c[1] << "," << c[2];
        EXPECT_NEAR(g, wg, 12) << c[0] << "," << c[1] << "," << c[2];
        EXPECT_NEAR(b, wb, 12) << c[0] << "," << c[1] << "," << c[2];
    }
}

// The length by its own definition: 16-bit magnitudes, squares scaled by 2^-16, a root table of
// 8192 entries.
uint16_t referenceHypot(int32_t a, int32_t b) {
    // Negating in 64 bits keeps INT32_MIN defined. The cast then keeps the low 16 bits, so a
    // magnitude of 70000 counts as 4464 and INT32_MIN as 0.
    const uint64_t x = static_cast<uint16_t>(a < 0 ? -int64_t{a} : a);
    const uint64_t y = static_cast<uint16_t>(b < 0 ? -int64_t{b} : b);
    const uint64_t e = ((x * x) >> 16) + ((y * y) >> 16);
    if (e > 65535) return 65535;
    return static_cast<uint16_t>(std::sqrt(static_cast<double>(e >> 3) / 8191.0) * 65535.0);
}

TEST(Hypot16, TableLengths) {
    struct Row {
        int32_t a, b;
        uint16_t want;
    };
    // Squares lose their low 16 bits before the sum, so (100, 100) has length 0. (46340, 46340)
    // sums to 65532 and reaches 65535 through the last root entry, 8191, not through the overflow
    // test.
    const Row rows[] = {
        {30000, 40000, 50000}, {-30000, 40000, 50000}, {100, 100, 0},
        {46340, 46340, 65535}, {65535, 65535, 65535},  {0, 0, 0},
        {255, -255, 0},        {65535, 0, 65535},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(hypot16(r.a, r.b), r.want) << r.a << "," << r.b;
        EXPECT_EQ(hypot16(r.a, r.b), referenceHypot(r.a, r.b)) << r.a << "," << r.b;
    }
    for (int32_t a = -70000; a <= 70000; a += 977)
        for (int32_t b = -70000; b <= 70000; b += 1231)
            ASSERT_EQ(hypot16(a, b), referenceHypot(a, b)) << a << "," << b;
    EXPECT_EQ(hypot16(INT32_MIN, 0), referenceHypot(INT32_MIN, 0));
}

}  // namespace
}  // namespace JQ
