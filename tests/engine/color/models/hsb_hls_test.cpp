/*
 * Checks the conversions between RGB and the hue-based models HSB and HLS, with hue in degrees and
 * the other channels from 0 to 1. Each direction is tested against values worked out by hand,
 * including the greys, black and white, where hue or saturation has no natural value and 0 is
 * expected.
 */
#include "engine/color/models/hsb_hls.h"

#include <gtest/gtest.h>

namespace JQ {
namespace {

struct Triple {
    float a, b, c;
};

TEST(HsbHls, HueOfColours) {
    struct Row {
        Triple rgb;
        float hue;
    };
    // Pure red gives 360, never 0; grey gives 0.
    const Row rows[] = {
        {{1, 0, 0}, 360}, {{0, 1, 0}, 120},   {{0, 0, 1}, 240},    {{1, 1, 0}, 60},
        {{0, 1, 1}, 180}, {{1, 0, 1}, 300},   {{1, 0.5f, 0}, 30},  {{0.5f, 0.5f, 0.5f}, 0},
        {{0, 0, 0}, 0},   {{0.5f, 1, 0}, 90}, {{1, 0, 0.5f}, 330},
    };
    for (const Row& r : rows)
        EXPECT_FLOAT_EQ(rgbToHue(r.rgb.a, r.rgb.b, r.rgb.c), r.hue)
            << r.rgb.a << "," << r.rgb.b << "," << r.rgb.c;
}

TEST(HsbHls, ColourOfHueReducesOnlyFromAbove) {
    float r, g, b;
    hueToRgb(360 + 30, &r, &g, &b);
    // 390 is reduced to 30, halfway through the first 60-degree sector, so green is 30 / 60 = 0.5.
    EXPECT_FLOAT_EQ(r, 1);
    EXPECT_FLOAT_EQ(g, 0.5f);
    EXPECT_FLOAT_EQ(b, 0);
    // A negative hue is not raised: it falls in the first sector.
    hueToRgb(-60, &r, &g, &b);
    EXPECT_FLOAT_EQ(r, 1);
    EXPECT_FLOAT_EQ(g, -1);
    EXPECT_FLOAT_EQ(b, 0);
}

TEST(HsbHls, HsbBothWays) {
    float h, s, v;
    rgbToHsb(1, 0, 0, &h, &s, &v);
    EXPECT_EQ(h, 360);
    EXPECT_EQ(s, 1);
    EXPECT_EQ(v, 1);
    // Black has a maximum of 0, so the saturation ratio (max - min) / max would divide by zero; 0
    // is expected instead.
    rgbToHsb(0, 0, 0, &h, &s, &v);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(v, 0);
    rgbToHsb(0.25f, 0.5f, 0.5f, &h, &s, &v);
    EXPECT_FLOAT_EQ(h, 180);
    EXPECT_FLOAT_EQ(s, 0.5f);
    EXPECT_FLOAT_EQ(v, 0.5f);

    float r, g, b;
    // 210 lies halfway between cyan at 180 and blue at 240, so green has dropped to 0.5.
    hsbToRgb(210, 1, 1, &r, &g, &b);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(g, 0.5f);
    EXPECT_EQ(b, 1);
    hsbToRgb(180, 0.5f, 0.5f, &r, &g, &b);
    EXPECT_FLOAT_EQ(r, 0.25f);
    EXPECT_FLOAT_EQ(g, 0.5f);
    EXPECT_FLOAT_EQ(b, 0.5f);
}

TEST(HsbHls, HlsBothWays) {
    float h, l, s;
    rgbToHls(0.2f, 0.2f, 0.2f, &h, &l, &s);
    EXPECT_EQ(h, 0);
    EXPECT_FLOAT_EQ(l, 0.2f);
    EXPECT_EQ(s, 0);
    // Below half lightness: (mx - mn) / (mx + mn); above: (mx - mn) / (2 - mx - mn).
    rgbToHls(0.3f, 0.1f, 0.1f, &h, &l, &s);
    // Lightness is (0.3 + 0.1) / 2 = 0.2 and saturation 0.2 / 0.4 = 0.5.
    EXPECT_FLOAT_EQ(l, 0.2f);
    EXPECT_FLOAT_EQ(s, 0.5f);
    rgbToHls(0.9f, 0.7f, 0.7f, &h, &l, &s);
    EXPECT_FLOAT_EQ(l, 0.8f);
    EXPECT_NEAR(s, 0.5f, 1e-6);
    rgbToHls(1, 1, 1, &h, &l, &s);
    // For white, 2 - mx - mn is 0, so saturation must come out as 0 without that division.
    EXPECT_EQ(l, 1);
    EXPECT_EQ(s, 0);

    float r, g, b;
    hlsToRgb(120, 0.5f, 1, &r, &g, &b);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(g, 1);
    EXPECT_EQ(b, 0);
    hlsToRgb(0, 0.2f, 0.5f, &r, &g, &b);  // hue 0 is red's sector start
    // Undoes the case above: the maximum is 0.2 * (1 + 0.5) = 0.3 and the minimum 2 * 0.2 - 0.3 =
    // 0.1.
    EXPECT_FLOAT_EQ(r, 0.3f);
    EXPECT_FLOAT_EQ(g, 0.1f);
    EXPECT_FLOAT_EQ(b, 0.1f);
}

TEST(HsbHls, HlsClampsOutOfRangeChannels) {
    float r, g, b;
    // Saturation above 1 pushes one channel past 1 and another below 0.
    hlsToRgb(60, 0.5f, 1.5f, &r, &g, &b);
    // The maximum is 0.5 * (1 + 1.5) = 1.25 and the minimum 1 - 1.25 = -0.25. Hue 60 puts red and
    // green at the maximum, so both clamp to 1 and blue to 0.
    EXPECT_EQ(r, 1);
    EXPECT_EQ(g, 1);
    EXPECT_EQ(b, 0);
}

}  // namespace
}  // namespace JQ
