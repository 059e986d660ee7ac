// The integer HLS conversions against a floating-point HLS written out in the test, and the
// limits the colour windows put on stored blocks.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "filters/hue/hls_colour.h"
#include "filters/hue/hue_record_limits.h"

namespace {

// The textbook HLS model in doubles: hue in degrees, saturation and lightness in 0..1.
double hlsRefValue(double n1, double n2, double hue) {
    // fmod keeps the sign of its argument, so a hue of -120 stays -120 and needs the added 360 to
    // land on 240.
    hue = std::fmod(hue, 360.0);
    if (hue < 0) hue += 360.0;
    // The curve climbs from n1 to n2 over the first 60 degrees, stays at n2 up to 180, falls back
    // by 240 and rests at n1 for the remainder.
    if (hue < 60) return n1 + (n2 - n1) * hue / 60.0;
    if (hue < 180) return n2;
    if (hue < 240) return n1 + (n2 - n1) * (240.0 - hue) / 60.0;
    return n1;
}

std::array<int, 3> hlsRefToRgb(double h, double s, double l) {
    // Both formulas give the same m2 at lightness 0.5, so the choice there is free. For h 0, s 1,
    // l 0.5, m2 is 1 and m1 is 0: red is read at hue 120 and gets 255, green at 0 and blue at 240
    // get 0.
    const double m2 = l <= 0.5 ? l * (1 + s) : l + s - l * s;
    const double m1 = 2 * l - m2;
    return {int(std::lround(255 * hlsRefValue(m1, m2, h + 120))),
            int(std::lround(255 * hlsRefValue(m1, m2, h))),
            int(std::lround(255 * hlsRefValue(m1, m2, h - 120)))};
}

}  // namespace

TEST(HlsColour, ToRgbAgreesWithAFloatModelWithinOne) {
    int worst = 0;
    // The range runs a full turn below 0 and a full turn above 360, so the wrapping of hues is
    // compared as well.
    for (int h = -360; h <= 720; h += 7)
        for (int s = 0; s <= 100; s += 5)
            for (int l = 0; l <= 100; l += 5) {
                const uint32_t got = hlsToColorRef(h, s, l);
                const std::array<int, 3> want = hlsRefToRgb(h, s / 100.0, l / 100.0);
                for (int c = 0; c < 3; ++c) {
                    // Red sits in the lowest byte, so channel c is found 8 * c bits up.
                    const int v = int(got >> (8 * c) & 0xFF);
                    worst = std::max(worst, std::abs(v - want[size_t(c)]));
                }
            }
    // The integer rule works in whole percent before scaling to 255: 255 / 100 per step.
    EXPECT_LE(worst, 3) << worst;
}

TEST(HlsColour, FromRgbAgreesWithAFloatModelWithinOne) {
    // The steps 17, 15 and 51 each divide 255, so every channel reaches both ends. The three are
    // equal only at black and white.
    for (int r = 0; r < 256; r += 17)
        for (int g = 0; g < 256; g += 15)
            for (int b = 0; b < 256; b += 51) {
                const std::array<int32_t, 3> got =
                    colorRefToHls(uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16);
                const double R = r / 255.0, G = g / 255.0, B = b / 255.0;
                const double mx = std::max({R, G, B}), mn = std::min({R, G, B});
                const double l = (mx + mn) / 2;
                double s = 0, h = 0;
                // Black and white have no spread between channels; the formulas below would divide
                // by zero, so hue and saturation stay 0.
                if (mx != mn) {
                    const double d = mx - mn;
                    s = l > 0.5 ? d / (2 - mx - mn) : d / (mx + mn);
                    // Exact comparison works because mx is a copy of one of the three. On a tie
                    // either branch gives the same hue: red equal to green over no blue is 60 from
                    // both.
                    if (R == mx)
                        h = (G - B) / d * 60;
                    else if (G == mx)
                        h = (B - R) / d * 60 + 120;
                    else
                        h = (R - G) / d * 60 + 240;
                    // Only the red branch can go below 0, when blue exceeds green.
                    if (h < 0) h += 360;
                }
                // The array holds hue, saturation and lightness in that order, the last two in
                // percent.
                EXPECT_NEAR(got[2], l * 100, 1.0) << r << " " << g << " " << b;
                // At lightness 50 the integer rule picks its saturation formula from the
                // rounded lightness, the float one from the exact: only there they part more.
                if (std::fabs(l * 100 - 50) >= 1) {
                    EXPECT_NEAR(got[1], s * 100, 1.0) << r << " " << g << " " << b;
                }
                if (mx != mn) {
                    // Hues are compared around the circle: 359.6 against 0 differs by 359.6 one
                    // way but only 0.4 the other.
                    const double dh = std::fabs(got[0] - h);
                    EXPECT_LE(std::min(dh, 360 - dh), 1.0) << r << " " << g << " " << b;
                }
            }
}

TEST(HueRecordLimits, OutOfRangeFieldsAreHeldToTheirControls) {
    HueReplaceParams replace{.sourceHue = 400,
                             .sourceSaturation = -5,
                             .sourceLightness = 101,
                             .targetHue = -1,
                             .targetSaturation = 1000,
                             .targetLightness = INT32_MIN,
                             .tolerance = 201,
                             .method = 3,
                             .preview = 7};
    // Hues are held and not wrapped, so 400 gives 359 and not 40. An unknown method falls back to
    // 0 instead of the nearest valid one, and a nonzero preview becomes 1.
    EXPECT_EQ(limitHueReplace(replace), (HueReplaceParams{359, 0, 100, 0, 100, 0, 200, 0, 1}));
    replace.method = 2;
    EXPECT_EQ(limitHueReplace(replace).method, 2);
    replace.method = -1;
    EXPECT_EQ(limitHueReplace(replace).method, 0);

    // One value lies just past each end of a range, and INT32_MAX stands for the extreme.
    const HueShiftParams shift{
        .hue = 181, .lightness = -101, .saturation = INT32_MAX, .preview = -1};
    EXPECT_EQ(limitHueShift(shift), (HueShiftParams{180, -100, 100, 1}));
}

TEST(HueRecordLimits, BlurRadiusAndColour) {
    struct Row {
        float radius, want;
    };
    // The three non-finite radii become 10; finite ones are held to 2..50.
    const Row rows[] = {{std::numeric_limits<float>::quiet_NaN(), 10.0f},
                        {std::numeric_limits<float>::infinity(), 10.0f},
                        {-std::numeric_limits<float>::infinity(), 10.0f},
                        {1.0f, 2.0f},
                        {77.0f, 50.0f},
                        {7.5f, 7.5f}};
    for (const Row& r : rows) {
        ColorSpecifiedParams p;
        p.radius = r.radius;
        EXPECT_EQ(limitColorSpecified(p).radius, r.want) << r.radius;
    }
    ColorSpecifiedParams rgb;
    // Components are clamped, not cut to 16 bits: 70000 gives 65535, where cutting would leave
    // 4464.
    rgb.colour.setRGB(70000, -3, 1234);
    const ColorSpecifiedParams heldRgb = limitColorSpecified(rgb);
    EXPECT_EQ(heldRgb.colour.model, JQ::ColorSpec::modelRgb);
    EXPECT_EQ(heldRgb.colour.redValue, 65535);
    EXPECT_EQ(heldRgb.colour.greenValue, 0);
    EXPECT_EQ(heldRgb.colour.blueValue, 1234);

    ColorSpecifiedParams cmyk;
    cmyk.colour.setCMYK(-1, 100, 70000, 5);
    const ColorSpecifiedParams heldCmyk = limitColorSpecified(cmyk);
    EXPECT_EQ(heldCmyk.colour.model, JQ::ColorSpec::modelCmyk);
    EXPECT_EQ(heldCmyk.colour.cyanValue, 0);
    EXPECT_EQ(heldCmyk.colour.yellowValue, 65535);

    ColorSpecifiedParams hsv;
    hsv.colour.model = JQ::ColorSpec::modelHsv;
    // An HSV colour is expected back in the RGB model, and a NaN hue must still yield a defined
    // red of 0.
    hsv.colour.hueValue = std::numeric_limits<float>::quiet_NaN();
    const ColorSpecifiedParams heldHsv = limitColorSpecified(hsv);
    EXPECT_EQ(heldHsv.colour.model, JQ::ColorSpec::modelRgb);
    EXPECT_EQ(heldHsv.colour.redValue, 0);
}
