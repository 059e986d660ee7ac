/*
 * Checks colour gradations in two hue-based models, starting with their building blocks: RGB to
 * HSV conversion, hue wrapping, and the signed span that says where a hue starts and how far it
 * turns. The later tests give a gradation object two end colours and a flag for the long way
 * round, then sample it at positions from 0 to 1. Integer hues are in hundredths of a degree, so a
 * full turn is 36000, while the float HSV hue is in degrees.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/color/models/luma_diff16.h"
#include "engine/storage/ramp/color_hsv.h"
#include "engine/storage/ramp/gradation.h"
#include "engine/storage/ramp/ramp_test_support.h"

using namespace JQ;
using namespace gradtest;

namespace {

int32_t polarHue(const PixVec& v) {
    int32_t y = 0, chroma = 0, angle = 0;
    rgbToLumaPolar16(v.get(0), v.get(1), v.get(2), &y, &chroma, &angle);
    return angle;
}

// Distance between two hues in hundredths of a degree, around the circle.
int32_t hueGap(int32_t a, int32_t b) {
    // The modulo makes 36000 and 0 the same hue. For 35900 and 100 the plain difference is 35800,
    // and the smaller arc is 200.
    const int32_t d = std::abs(a - b) % 36000;
    return std::min(d, 36000 - d);
}

}  // namespace

TEST(ColorHsv, FromRgb) {
    struct Case {
        uint16_t r, g, b;
        float hue, saturation, value;
    };
    // The tolerance matters for the half-way rows, as 32768 / 65535 is 50.0008 percent. Greys have
    // no hue and expect 0.
    const std::vector<Case> cases = {
        {65535, 0, 0, 0, 100, 100},        {0, 65535, 0, 120, 100, 100},
        {0, 0, 65535, 240, 100, 100},      {65535, 65535, 0, 60, 100, 100},
        {65535, 0, 65535, 300, 100, 100},  {0, 65535, 65535, 180, 100, 100},
        {32768, 32768, 32768, 0, 0, 50},   {0, 0, 0, 0, 0, 0},
        {65535, 32768, 32768, 0, 50, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b));
        const ColorHSV hsv = rgbToHsvFloat(c.r, c.g, c.b);
        EXPECT_NEAR(hsv.hue, c.hue, 1e-3);
        EXPECT_NEAR(hsv.saturation, c.saturation, 1e-3);
        EXPECT_NEAR(hsv.value, c.value, 1e-3);
    }
}

TEST(ColorHsv, NormalizeAndClamp) {
    struct Case {
        float hue, wantHue;
    };
    // The result range is half open: 360 and 720 both become 0, and -30 becomes 330.
    for (const Case c : {Case{-30, 330}, Case{720, 0}, Case{359.5f, 359.5f}, Case{360, 0},
                         Case{-720, 0}, Case{std::numeric_limits<float>::quiet_NaN(), 0},
                         Case{std::numeric_limits<float>::infinity(), 0}}) {
        ColorHSV hsv;
        hsv.hue = c.hue;
        hsv.normalizeHue();
        EXPECT_FLOAT_EQ(hsv.hue, c.wantHue) << c.hue;
    }
    // Floats of this size are 64 apart, so only the range is checked.
    ColorHSV far;
    far.hue = 1e9f;
    far.normalizeHue();
    EXPECT_GE(far.hue, 0);
    EXPECT_LT(far.hue, 360);
    for (float s : {-5.0f, 150.0f, 42.0f}) {
        ColorHSV hsv;
        hsv.saturation = s;
        hsv.clampSaturation();
        EXPECT_FLOAT_EQ(hsv.saturation, std::clamp(s, 0.0f, 100.0f));
    }
}

TEST(HueSpan, ShortWayLongWayAndGreys) {
    struct Case {
        int32_t h0;
        bool grey0;
        int32_t h1;
        bool grey1, reverse;
        int32_t base, delta;
        const char* why;
    };
    // The delta is signed, positive for upward. The long way takes the other arc: 1000 to 3000 is
    // 2000 the short way, so 2000 - 36000 = -34000 the long way. A grey end has no hue, so the
    // coloured end supplies the base.
    const std::vector<Case> cases = {
        {1000, false, 3000, false, false, 1000, 2000, "near hues"},
        {35000, false, 1000, false, false, 35000, 2000, "up across 0"},
        {1000, false, 35000, false, false, 1000, -2000, "down across 0"},
        {0, false, 18000, false, false, 0, -18000, "half a turn apart, start below: down"},
        {18000, false, 0, false, false, 18000, 18000, "half a turn apart, start above: up"},
        {1000, false, 3000, false, true, 1000, -34000, "the long way down"},
        {3000, false, 1000, false, true, 3000, 34000, "the long way up"},
        {5000, false, 5000, false, true, 5000, 36000, "equal hues the long way: a full turn"},
        {5000, true, 9000, false, false, 9000, 0, "from a grey: the other hue"},
        {5000, true, 9000, false, true, 9000, 36000, "from a grey the long way"},
        {5000, false, 9000, true, false, 5000, 0, "to a grey: the start hue"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const HueSpan span = hueSpan(c.h0, c.grey0, c.h1, c.grey1, c.reverse);
        EXPECT_EQ(span.base, c.base);
        EXPECT_EQ(span.delta, c.delta);
    }
    // Base plus delta is brought back onto the circle: 35000 + 2000 = 37000 becomes 1000.
    EXPECT_EQ(hueAt({35000, 2000}, 1.0f), 1000);
    EXPECT_EQ(hueAt({1000, -2000}, 1.0f), 35000);
    EXPECT_EQ(hueAt({0, 36000}, 1.0f), 36000);  // a full turn ends on 36000 itself
}

TEST(GradationHsv, RedToBlueTheShortAndTheLongWay) {
    struct Case {
        bool reverse;
        float t;
        std::vector<uint16_t> want;
    };
    // Red is hue 0 and blue 24000. The short delta is -12000, so its middle is 30000; the long
    // delta is 24000, with its middle at 12000.
    const std::vector<Case> cases = {
        {false, 0.0f, {65535, 0, 0}},
        {false, 0.5f, {65535, 0, 65535}},  // magenta: downward through 300 degrees
        {false, 1.0f, {0, 0, 65535}},
        {true, 0.5f, {0, 65535, 0}},  // green: upward through 120 degrees
        {true, 1.0f, {0, 0, 65535}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.reverse) + " t " + std::to_string(c.t));
        GradationHSV hsv;
        hsv.setColors(rgb(65535, 0, 0), rgb(0, 0, 65535), c.reverse);
        EXPECT_EQ(channels(hsv.colorAt(c.t)), c.want);
    }
}

// A full turn ends on hue 36000, which the sector arithmetic must take as red again.
TEST(GradationHsv, FullTurnStaysInTheSixSectors) {
    GradationHSV hsv;
    hsv.setColors(rgb(65535, 0, 0), rgb(65535, 0, 0), true);
    EXPECT_EQ(channels(hsv.colorAt(1.0f)), (std::vector<uint16_t>{65535, 0, 0}));
    EXPECT_EQ(channels(hsv.colorAt(0.5f)), (std::vector<uint16_t>{0, 65535, 65535}));
    for (int i = 0; i <= 1000; ++i) {
        const PixVec c = hsv.colorAt(static_cast<float>(i) / 1000.0f);
        ASSERT_EQ(c.size(), 3);
    }
}

TEST(GradationHsv, GreyToColourKeepsTheColoursHue) {
    GradationHSV hsv;
    hsv.setColors(rgb(30000, 30000, 30000), rgb(0, 65535, 0), false);
    // Position 0 is left out because it is the grey itself, from which no hue can be read back.
    for (int i = 1; i <= 10; ++i) {
        const PixVec c = hsv.colorAt(static_cast<float>(i) / 10.0f);
        const ColorHSV back = rgbToHsvFloat(c.get(0), c.get(1), c.get(2));
        EXPECT_NEAR(back.hue, 120.0f, 0.5f) << i;
    }
}

TEST(GradationHls, GreyToColourKeepsTheColoursHue) {
    const PixVec red = rgb(60000, 10000, 10000);
    const int32_t redHue = polarHue(red);
    GradationHLS hls;
    hls.setColors(rgb(30000, 30000, 30000), red, false);
    // Near the grey start the chroma is so small that rounding the channels can swing the measured
    // angle. The allowed gap of 150 is 1.5 degrees.
    for (int i = 2; i <= 10; ++i) {
        const PixVec c = hls.colorAt(static_cast<float>(i) / 10.0f);
        EXPECT_LE(hueGap(polarHue(c), redHue), 150) << i;
    }
}

TEST(GradationHls, LongWayMakesAFullTurn) {
    // Weak chroma, so every hue of the turn stays inside the RGB cube.
    const PixVec red = rgb(40000, 30000, 30000);
    const int32_t redHue = polarHue(red);
    GradationHLS hls;
    hls.setColors(red, red, true);
    for (int i = 0; i <= 4; ++i) {
        const float t = static_cast<float>(i) / 4.0f;
        // Each quarter adds 9000 upward, and the modulo brings the last one back to the starting
        // hue.
        const int32_t want = (redHue + 9000 * i) % 36000;
        EXPECT_LE(hueGap(polarHue(hls.colorAt(t)), want), 150) << t;
    }
    // The short way between equal colours stays on them.
    GradationHLS same;
    same.setColors(red, red, false);
    EXPECT_LE(hueGap(polarHue(same.colorAt(0.5f)), redHue), 150);
}

// The added value is channel 3. Even at position 1 it must be the start's 7, not the end's 9 or a
// blend.
TEST(GradationHls, ExtraChannelsComeFromTheStart) {
    PixVec start = rgb(0, 0, 0), end = rgb(65535, 65535, 65535);
    start.add(7);
    end.add(9);
    GradationHLS hls;
    hls.setColors(start, end, false);
    EXPECT_EQ(hls.colorAt(1.0f).get(3), 7);
    GradationHSV hsv;
    hsv.setColors(start, end, false);
    EXPECT_EQ(hsv.colorAt(1.0f).get(3), 7);
}
