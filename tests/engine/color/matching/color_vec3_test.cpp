/*
 * Checks the conversions between working RGB, XYZ and Lab by known values and by round trips,
 * along with the root helper powInverse. The functions keep no state between calls, and Lab
 * conversions take the reference white as an argument, so both directions of a round trip must be
 * given the same one.
 */
#include "engine/color/matching/color_vec3.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

using JQ::ColorVec3;

// The working white: the sums of the primaries' rows.
constexpr ColorVec3 kWhite{0.41835021972656 + 0.36276245117188 + 0.18309020996094,
                           0.212646484375 + 0.71516418457031 + 0.072189331054688,
                           0.0146484375 + 0.090286254882813 + 0.719970703125};

TEST(ColorVec3, LabOfTheWhiteIsSlightlyAboveHundred) {
    // With the white as its own reference all three ratios are 1, so the differences behind the
    // second and third components cancel to zero.
    const ColorVec3 lab = ColorVec3::xyzToLab(kWhite, kWhite);
    EXPECT_NEAR(lab.x, 100.0397, 5e-5);
    EXPECT_NEAR(lab.y, 0.0, 1e-12);
    EXPECT_NEAR(lab.z, 0.0, 1e-12);
}

TEST(ColorVec3, LabRoundTripsAcrossTheLinearAndCubeBranches) {
    struct Case {
        ColorVec3 xyz;
        const char* why;
    };
    const Case cases[] = {
        {{0.5, 0.4, 0.3}, "cube branch everywhere"},
        {{0.002, 0.003, 0.004}, "linear branch below 0.008856"},
        {{0.9, 0.004, 0.001}, "mixed: Y linear, X cube"},
    };
    for (const Case& c : cases) {
        // The branch is chosen per component from its ratio to the white. In the mixed case X / Xn
        // is about 0.93 and takes the cube root, while Y / Yn is 0.004 and stays linear.
        const ColorVec3 back = ColorVec3::labToXyz(ColorVec3::xyzToLab(c.xyz, kWhite), kWhite);
        EXPECT_NEAR(back.x, c.xyz.x, 2e-3) << c.why;
        EXPECT_NEAR(back.y, c.xyz.y, 2e-3) << c.why;
        EXPECT_NEAR(back.z, c.xyz.z, 2e-3) << c.why;
    }
    // The dark branch: L* = 903.29 Y / Yn.
    EXPECT_NEAR(ColorVec3::xyzToLab({0.004, 0.004, 0.004}, {1, 1, 1}).x, 903.29 * 0.004, 1e-9);
}

TEST(ColorVec3, WorkingRgbMapsWhiteToPrimariesSumAndBack) {
    const ColorVec3 xyz = ColorVec3::workingRgbToXyz({1, 1, 1});
    EXPECT_NEAR(xyz.x, kWhite.x, 1e-12);
    EXPECT_NEAR(xyz.y, kWhite.y, 1e-12);
    EXPECT_NEAR(xyz.z, kWhite.z, 1e-12);
    // 0.5^2.2 through the red column only.
    const ColorVec3 red = ColorVec3::workingRgbToXyz({0.5, 0, 0});
    // With green and blue at zero, Y is the red primary's 0.2126 times 0.5^2.2, about 0.0463.
    EXPECT_NEAR(red.y, 0.212646484375 * 0.21763764082403103, 1e-12);
    const ColorVec3 rgb = ColorVec3::xyzToWorkingRgb(ColorVec3::workingRgbToXyz({0.2, 0.6, 0.9}));
    EXPECT_NEAR(rgb.x, 0.2, 1e-4);
    EXPECT_NEAR(rgb.y, 0.6, 1e-4);
    EXPECT_NEAR(rgb.z, 0.9, 1e-4);
}

TEST(ColorVec3, WorkingRgbClampsOutsideTheGamutAndKeepsBlackAtZero) {
    const ColorVec3 black = ColorVec3::xyzToWorkingRgb({0, 0, 0});
    EXPECT_EQ(black.x, 0.0);
    EXPECT_EQ(black.y, 0.0);
    EXPECT_EQ(black.z, 0.0);
    // Pure X: red above 1 is clamped, green below 0 is clamped.
    const ColorVec3 rgb = ColorVec3::xyzToWorkingRgb({2, 0, 0});
    EXPECT_EQ(rgb.x, 1.0);
    EXPECT_EQ(rgb.y, 0.0);
    EXPECT_GT(rgb.z, 0.0);
}

TEST(ColorVec3, PowInverseIsTheRootAndZeroStaysZero) {
    EXPECT_NEAR(JQ::powInverse(8, 3), 2, 1e-12);
    EXPECT_EQ(JQ::powInverse(0, 2.2), 0);
    // A negative base has no real square root and yields NaN, not zero, so a caller whose value
    // may be negative has to clamp it first.
    EXPECT_TRUE(std::isnan(JQ::powInverse(-0.25, 2.0)));
}

}  // namespace
