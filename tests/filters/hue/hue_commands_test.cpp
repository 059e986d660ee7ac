// The hue, colour-replacement and colour-blur commands: the HLS conversions, the records and
// their older forms, the engines the commands build (clamps of out-of-range blocks), FilterHLS
// against a per-pixel reference of its kernel in both modes under a selection with partial
// opacity, and the colour blur near and far from its colour.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/tree/solid/fbitmap_simple_color.h"
#include "filters/filter_factory.h"
#include "filters/filter_table.h"
#include "filters/hue/hls_colour.h"
#include "filters/hue/uzud_color_change_hue_all_dlg.h"
#include "filters/hue/uzud_color_change_hue_dlg.h"
#include "filters/hue/uzud_color_change_hue_one_dlg.h"
#include "filters/hue/uzud_color_specified_dlg.h"
#include "filters/third/effect_scene.h"

using HueScene = effecttest::EffectScene;
using HuePixels = effecttest::EffectPixels;
using HueRgb = effecttest::Rgb;
using effecttest::effectMismatches;

namespace {

// The hue kernel written out again from its rules, one pixel at a time.
struct HlsReference {
    // Hue is in hundredths of a degree. Lightness and saturation are signed, with 65535 as the
    // full amount. Mode 0 adds hue to the pixel's own; another mode puts it in place of the
    // pixel's hue.
    int32_t hue, lightness, saturation, mode;

    static uint32_t mul16(uint32_t a, uint32_t b) {
        // The largest product, 65535 * 65535, still fits in 32 bits. Its high half is 65534, and
        // adding the top bit of that brings full times full back to 65535.
        const uint32_t u = (a * b) >> 16;
        return u + (u >> 15);
    }
    static uint32_t ratio16(uint32_t x, uint32_t c) {
        // This gives x / c on a 16-bit scale. The early return also covers c of 0, so the
        // divisions below never see it.
        if (x >= c) return 65535;
        if (c < 32768) return x * 65535 / c;
        // For c of 32768 and up, 65535 * 65536 / c lies between one and two in 16.16 form; the
        // mask keeps the fraction and the leading one is added back as x. With x 20000 and c 40000
        // the fraction is 41836, giving 20000 + 12767 = 32767, a half.
        const uint32_t reciprocal = (0xFFFF0000u / c) & 0xFFFF;
        return x + ((x * reciprocal) >> 16);
    }
    // The value is clamped while still 64 bits wide; narrowing first could turn a large sum into a
    // small one.
    static int32_t clamp16(int64_t v) { return v >= 65535 ? 65535 : (v <= 0 ? 0 : int32_t(v)); }
    static int32_t hueOf(int32_t r, int32_t g, int32_t b) {
        const int32_t mn = std::min({r, g, b}), mx = std::max({r, g, b}), c = mx - mn;
        // A grey has no hue and reads as 0; with mode 0 it still goes through the later steps,
        // where its zero chroma keeps it grey.
        if (c == 0) return 0;
        const auto s = [c](int32_t x) {
            // A sector of 60 degrees is 6000 units, but a full ratio gives 65535 * 6000 >> 16 =
            // 5999, so yellow reads as 5999 and cyan as 17999. The order of the tie cases below
            // therefore matters for an exact match.
            return int32_t((ratio16(uint32_t(x), uint32_t(c)) * 6000) >> 16);
        };
        const int32_t dr = r - mn, dg = g - mn, db = b - mn;
        if (r == mn) return dg < db ? 24000 - s(dg) : 12000 + s(db);
        // Pure red has green as its minimum and no blue, so it reads as 36000 here; the remainder
        // taken in convert folds that to 0.
        if (g == mn) return dr < db ? 24000 + s(dr) : 36000 - s(db);
        return dr < dg ? 12000 - s(dr) : s(dg);
    }
    static std::array<int32_t, 3> pure(int32_t h) {
        // This is the ramp across one sector in whole numbers. Hue 3000 gives 3000 * 65535 / 6000
        // = 32767, so the pure colour is 65535, 32767, 0. The caller must pass a hue from 0 to
        // 35999.
        const auto f = [](int32_t x) { return x < 6000 ? x * 65535 / 6000 : 65535; };
        if (h < 6000) return {65535, f(h), 0};
        if (h < 12000) return {f(12000 - h), 65535, 0};
        if (h < 18000) return {0, 65535, f(h - 12000)};
        if (h < 24000) return {0, f(24000 - h), 65535};
        if (h < 30000) return {f(h - 24000), 0, 65535};
        return {65535, 0, f(36000 - h)};
    }
    HueRgb convert(const HueRgb& in) const {
        const int32_t r = in[0], g = in[1], b = in[2];
        const int32_t mn = std::min({r, g, b}), mx = std::max({r, g, b});
        const int32_t l = (mn + mx) >> 1, c = mx - mn;
        // The sum is 64 bits wide so that a large stored hue cannot overflow when the pixel's hue
        // is added.
        int64_t h = mode == 0 ? int64_t{hueOf(r, g, b)} + hue : hue;
        // The remainder keeps the sign in C++, so -9000 stays negative and becomes 27000 on the
        // next line.
        h %= 36000;
        if (h < 0) h += 36000;
        const auto p = pure(int32_t(h));
        // Saturation scales the chroma by its own size: 65535 doubles it, -65535 removes it.
        // Rounding in mul16 can leave a chroma of 1, for example 10000 - 9999, but that adds
        // nothing to a channel below and the pixel still comes out grey.
        int64_t c2 = saturation >= 0
                         ? c + int64_t(mul16(uint32_t(c), uint32_t(saturation)))
                         : c - int64_t(mul16(uint32_t(c), uint32_t(-saturation) & 0xFFFF));
        c2 = clamp16(c2);
        // base is the new lowest channel: the middle of the range, moved by lightness, less half
        // the chroma. Unshifted pure red has l 32767 and c2 65535, so base is 0 and red returns to
        // 65535. It may leave the 16-bit range, hence the clamp on each channel.
        const int64_t base = int64_t{l} + lightness - (c2 >> 1);
        HueRgb out;
        for (size_t i = 0; i < 3; ++i)
            out[i] = uint16_t(clamp16(base + mul16(uint32_t(c2), uint32_t(p[i]))));
        return out;
    }
    // A pair of neighbours (x even and x + 1) is left alone when both are transparent or both
    // unselected; otherwise both are converted.
    HuePixels run(const HueScene& scene) const {
        HuePixels out = scene;
        for (int32_t y = 0; y < scene.height; ++y)
            for (int32_t x = 0; x < scene.width; ++x) {
                // x ^ 1 swaps the members of a pair, 4 with 5. An odd width would leave the last
                // column with a partner outside its row.
                const size_t i = scene.at(x, y), j = scene.at(x ^ 1, y);
                // The two tests are separate: a pair with one opaque, unselected pixel and one
                // transparent, selected pixel is still converted. Selection strength is not
                // blended in here; a converted pixel takes the full new colour.
                if ((scene.opacity[i] == 0 && scene.opacity[j] == 0) ||
                    (scene.selection[i] == 0 && scene.selection[j] == 0))
                    continue;
                out.colour[i] = convert(scene.colour[i]);
            }
        return out;
    }
};

HuePixels runHls(const HueScene& scene, int32_t hue, int32_t lightness, int32_t saturation,
                 int32_t mode) {
    // The engine's fields are set directly, without a command's range limits, so tests can use a
    // hue such as 27000, beyond the 18000 a command would store.
    JQ::Pinsel::FilterHLS f;
    f.hue = hue;
    f.lightness = lightness;
    f.saturation = saturation;
    f.mode = mode;
    return scene.run(f);
}

}  // namespace

TEST(HueColour, HlsToColorRefAndBack) {
    // Colours are written 0xBBGGRR, red lowest. The rows past the ranges show that hue wraps, as
    // -120 gives the blue of 240, while saturation 150 acts as 100. Half of 255 rounds up to 0x80.
    const struct {
        int32_t h, s, l;
        uint32_t want;
    } cases[] = {
        {0, 100, 50, 0x0000FF},    {120, 100, 50, 0x00FF00}, {240, 100, 50, 0xFF0000},
        {60, 100, 50, 0x00FFFF},   {0, 0, 50, 0x808080},     {0, 0, 100, 0xFFFFFF},
        {0, 100, 0, 0x000000},     {30, 100, 50, 0x0080FF},  {360, 150, 50, 0x0000FF},
        {-120, 100, 50, 0xFF0000}, {0, 100, 75, 0x8080FF},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hlsToColorRef(c.h, c.s, c.l), c.want) << c.h << " " << c.s << " " << c.l;
    EXPECT_EQ(colorRefToHls(0x0000FF), (std::array<int32_t, 3>{0, 100, 50}));
    EXPECT_EQ(colorRefToHls(0x808080), (std::array<int32_t, 3>{0, 0, 50}));
    EXPECT_EQ(colorRefToHls(0xFF0000), (std::array<int32_t, 3>{240, 100, 50}));
    // Halves round away from zero in both directions, and a zero divisor yields -1 instead of a
    // fault, the same results as the Windows MulDiv function.
    EXPECT_EQ(mulDivRounded(5, 1, 2), 3);
    EXPECT_EQ(mulDivRounded(-5, 1, 2), -3);
    EXPECT_EQ(mulDivRounded(1, 1, 0), -1);
}

TEST(HueRecords, ExactSizesAndOlderBlurForms) {
    HueShiftParams shift;
    // Four little-endian 32-bit integers in the order hue, lightness, saturation, preview; A6 FF
    // FF FF is -90.
    const uint8_t shiftBytes[16] = {0xA6, 0xFF, 0xFF, 0xFF, 10, 0, 0, 0, 20, 0, 0, 0, 1, 0, 0, 0};
    ASSERT_TRUE(shift.load(shiftBytes));
    EXPECT_EQ(shift, (HueShiftParams{-90, 10, 20, 1}));
    EXPECT_FALSE(shift.load(std::span(shiftBytes, 12)));
    EXPECT_EQ(shift.hue, -90);
    HueReplaceParams replace;
    // A hue replacement record takes 36 bytes, so 16 must be refused.
    EXPECT_FALSE(replace.load(std::span(shiftBytes, 16)));

    // 12 bytes: radius 7 as an integer, pure red as a 24-bit colour, preview on.
    ColorSpecifiedParams blur;
    const uint8_t old12[12] = {7, 0, 0, 0, 0xFF, 0, 0, 0, 1, 0, 0, 0};
    ASSERT_TRUE(blur.load(old12));
    EXPECT_EQ(blur.radius, 7.0f);
    EXPECT_EQ(blur.colour.model, JQ::ColorSpec::modelRgb);
    // The old 8-bit channel is moved up by eight bits, 0xFF to 0xFF00, so full red reads 65280 and
    // not 65535.
    EXPECT_EQ(blur.colour.redValue, 65280);
    EXPECT_EQ(blur.colour.greenValue, 0);
    EXPECT_EQ(blur.colour.blueValue, 0);
    EXPECT_EQ(blur.preview, 1);
    EXPECT_EQ(blur.formMarker, 3);
    // 16 bytes: the radius as float bits (12.5), blue.
    uint8_t old16[16] = {};
    const float r = 12.5f;
    std::memcpy(old16, &r, 4);
    // The colour starts at byte 4 with red first, so byte 6 is blue.
    old16[6] = 0xFF;
    ASSERT_TRUE(blur.load(old16));
    EXPECT_EQ(blur.radius, 12.5f);
    EXPECT_EQ(blur.colour.blueValue, 65280);
    // The same object was loaded with red and preview on just before; both must now be replaced by
    // this block's zeros.
    EXPECT_EQ(blur.colour.redValue, 0);
    EXPECT_EQ(blur.preview, 0);
    // 56 bytes round trip; other sizes refused.
    blur.colour.setCMYK(1, 2, 3, 4);
    blur.formMarker = 2;
    uint8_t full[56];
    ASSERT_TRUE(blur.save(full));
    ColorSpecifiedParams back;
    ASSERT_TRUE(back.load(full));
    EXPECT_EQ(back.radius, 12.5f);
    EXPECT_EQ(back.colour.model, JQ::ColorSpec::modelCmyk);
    EXPECT_EQ(back.colour.blackValue, 4);
    EXPECT_EQ(back.formMarker, 2);
    EXPECT_FALSE(back.load(std::span(full, 20)));
    EXPECT_FALSE(back.save(std::span(full, 55)));
}

TEST(HueCommands, RunInterfaceAndRecordSizes) {
    UZudColorChangeHueDlg replace;
    UZudColorChangeHueOneDlg one;
    UZudColorChangeHueAllDlg all;
    UZudColorSpecifiedDlg blur;
    EXPECT_EQ(replace.macroId(), 508);
    EXPECT_EQ(one.macroId(), 509);
    EXPECT_EQ(all.macroId(), 510);
    EXPECT_EQ(blur.macroId(), 515);
    // The makers' view: each class under its menu id, with that row's recorder code and name.
    const auto row = [](int32_t id) { return filterRowOfId(id); };
    // The maker's object must report the code its menu row holds, since the table and the class
    // state it separately.
    EXPECT_EQ(makeFilterCommand<UZudColorChangeHueDlg>()->macroId(),
              row(UZudColorChangeHueDlg::kCommandId)->macroCode);
    EXPECT_EQ(row(UZudColorChangeHueDlg::kCommandId)->className, "UZudColorChangeHueDlg");
    EXPECT_EQ(row(UZudColorChangeHueOneDlg::kCommandId)->className, "UZudColorChangeHueOneDlg");
    EXPECT_EQ(row(UZudColorChangeHueAllDlg::kCommandId)->className, "UZudColorChangeHueAllDlg");
    EXPECT_EQ(row(UZudColorSpecifiedDlg::kCommandId)->className, "UZudColorSpecifiedDlg");
    EXPECT_EQ(row(UZudColorSpecifiedDlg::kCommandId)->macroCode, 515);
    EXPECT_TRUE(blur.runsFromMenu());
    EXPECT_EQ(replace.paramSize(), 36);
    EXPECT_EQ(one.paramSize(), 16);
    EXPECT_EQ(all.paramSize(), 16);
    EXPECT_EQ(blur.paramSize(), 56);
    uint8_t block[56] = {};
    // The size must match exactly: 20 bytes would have room for the 16-byte record, yet saving is
    // refused.
    EXPECT_FALSE(all.saveParams(block, 20));
    EXPECT_TRUE(all.saveParams(block, 16));
    EXPECT_FALSE(all.loadParams(block, 12));
    // Radius 20 as an integer, then a colour with only its green byte set.
    const uint8_t old12[12] = {20, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0};
    EXPECT_TRUE(blur.loadParams(old12, 12));
    EXPECT_EQ(UZudColorSpecifiedDlg::staticRecord().radius, 20.0f);
    // The older sizes can be loaded but not written; saving takes the full 56 bytes only.
    EXPECT_FALSE(blur.saveParams(block, 16));
    EXPECT_TRUE(blur.saveParams(block, 56));
    // loadParams filled the shared static record, so it is set back to defaults for the tests that
    // follow.
    UZudColorSpecifiedDlg::staticRecord() = ColorSpecifiedParams{};
}

TEST(HueCommands, EnginesHoldBlocksToTheDialogRanges) {
    const struct {
        // Hue is stored times 100. Percentages are cut toward zero: 50 gives 32767 from 32767.5,
        // and -50 gives -32767. The adjustment-layer editors round to the nearest instead.
        HueShiftParams record;
        int32_t hue, lightness, saturation;
    } shifts[] = {
        {{-90, 50, -50, 0}, -9000, 32767, -32767},
        {{180, 100, -100, 0}, 18000, 65535, -65535},
        {{INT_MAX, INT_MAX, INT_MIN, 0}, 18000, 65535, -65535},  // would overflow x 100, x 65535
        {{-1000, -101, 101, 0}, -18000, -65535, 65535},
    };
    for (const auto& c : shifts) {
        // Both commands must turn one record into the same numbers; only the mode tells their
        // engines apart.
        auto all = UZudColorChangeHueAllDlg::buildEngine(c.record);
        auto one = UZudColorChangeHueOneDlg::buildEngine(c.record);
        EXPECT_EQ(all->mode, 0);
        EXPECT_EQ(one->mode, 1);
        for (const auto* f : {all.get(), one.get()}) {
            EXPECT_EQ(f->hue, c.hue);
            EXPECT_EQ(f->lightness, c.lightness);
            EXPECT_EQ(f->saturation, c.saturation);
        }
    }
    // Source pure red, target pure blue, tolerance 100 of 200, methods beyond 2 read as 0.
    const struct {
        // Tolerance is held to 0..200 before scaling, so 300 gives 65535 and -5 gives 0, while 100
        // is cut from 32767.5 to 32767.
        int32_t method, tolerance, wantMode, wantValue;
    } replaces[] = {{1, 100, 1, 32767}, {2, 200, 2, 65535}, {7, 300, 0, 65535}, {-1, -5, 0, 0}};
    for (const auto& c : replaces) {
        // The record lists source hue, saturation and lightness, then the target's three, then
        // tolerance, method and preview.
        HueReplaceParams p{0, 100, 50, 240, 100, 50, c.tolerance, c.method, 0};
        auto f = UZudColorChangeHueDlg::buildEngine(p);
        EXPECT_EQ(f->mode, c.wantMode);
        EXPECT_EQ(f->value, c.wantValue);
        EXPECT_EQ(f->tolerance, 0.005f);
        // The engine holds the target in first and the source in second, the reverse of the
        // record's order.
        auto* source = dynamic_cast<JQ::FBitmapSimpleColor*>(f->second.get());
        auto* target = dynamic_cast<JQ::FBitmapSimpleColor*>(f->first.get());
        ASSERT_NE(source, nullptr);
        ASSERT_NE(target, nullptr);
        JQ::PixVec s, t;
        source->getColor({0, 0}, s);
        target->getColor({0, 0}, t);
        // Full channels reach 65535 here, unlike the 65280 that the older blur blocks give.
        EXPECT_EQ((std::array{s.get(0), s.get(1), s.get(2)}),
                  (std::array<uint16_t, 3>{65535, 0, 0}));
        EXPECT_EQ((std::array{t.get(0), t.get(1), t.get(2)}),
                  (std::array<uint16_t, 3>{0, 0, 65535}));
    }
}

TEST(HueCommands, HlsMatchesThePerPixelReference) {
    // Random colours with partial and zero opacity under a selection of cells; the width is
    // even so every pixel's pair partner lies in the picture.
    const HueScene scene(70, 45, 11);
    // Even the all-zero row changes pixels: in mode 1 hue 0 is set on all converted pixels,
    // turning colours red. Lightness 65535 drives them to white, and saturation -65535 to grey.
    const struct {
        int32_t hue, lightness, saturation, mode;
    } cases[] = {
        {4500, 0, 0, 0},  {-9000, 6553, 19660, 0}, {12000, -13107, -65535, 0},
        {0, 65535, 0, 0}, {9000, 0, 65535, 1},     {27000, -6553, -32767, 1},
        {0, 0, 0, 1},
    };
    for (const auto& c : cases) {
        const HuePixels got = runHls(scene, c.hue, c.lightness, c.saturation, c.mode);
        const HuePixels want = HlsReference{c.hue, c.lightness, c.saturation, c.mode}.run(scene);
        EXPECT_EQ(effectMismatches(scene, got, want), 0)
            << c.hue << " " << c.lightness << " " << c.saturation << " " << c.mode;
        // The hue change may touch colour only, so opacity has to come back exactly, partial and
        // zero values included.
        EXPECT_EQ(got.opacity, scene.opacity);
    }
}

TEST(HueCommands, QuarterTurnBackEqualsThreeQuartersOn) {
    const HueScene scene(64, 40, 12);
    for (int32_t mode : {0, 1}) {
        // -9000 and 27000 are the same angle once wrapped, so the results must agree to the last
        // bit in both modes.
        const HuePixels a = runHls(scene, -9000, 1000, -2000, mode);
        const HuePixels b = runHls(scene, 27000, 1000, -2000, mode);
        EXPECT_EQ(a.colour, b.colour) << mode;
        HueShiftParams record{-90, 0, 0, 0};
        auto viaCommand = mode == 0 ? UZudColorChangeHueAllDlg::buildEngine(record)
                                    : UZudColorChangeHueOneDlg::buildEngine(record);
        // The command cannot hold 270 degrees, so its -90 is compared with the raw engine at
        // 27000, this time with no lightness or saturation change.
        EXPECT_EQ(scene.run(*viaCommand).colour, runHls(scene, 27000, 0, 0, mode).colour);
    }
}

TEST(ColourBlur, RadiusClampAndGridSteps) {
    // In these rows the step is one plus the whole tens in the held radius: 25 gives 3, 9.9 gives
    // 1, 50 gives 6. NaN falls back to 10, but infinities go to the nearer end, where
    // limitColorSpecified would give 10 for them too.
    const struct {
        float radius, want;
        int32_t step;
    } cases[] = {
        {25.0f, 25.0f, 3},
        {9.9f, 9.9f, 1},
        {10.0f, 10.0f, 2},
        {1.0f, 2.0f, 1},
        {80.0f, 50.0f, 6},
        {std::numeric_limits<float>::quiet_NaN(), 10.0f, 2},
        {std::numeric_limits<float>::infinity(), 50.0f, 6},
        {-std::numeric_limits<float>::infinity(), 2.0f, 1},
    };
    for (const auto& c : cases) {
        ColorSpecifiedParams p;
        p.radius = c.radius;
        auto f = UZudColorSpecifiedDlg::buildEngine(p);
        EXPECT_EQ(f->radius, c.want) << c.radius;
        EXPECT_EQ(f->grid2.stepX(), c.step) << c.radius;
        EXPECT_EQ(f->grid2.stepY(), c.step) << c.radius;
        EXPECT_STREQ(f->displayName(), "色指定ぼかし");
    }
    ColorSpecifiedParams cmyk;
    cmyk.colour.setCMYK(70000, -3, 100, 65535);
    // The vector's length follows the model: four held components for CMYK, three for colours
    // turned into RGB.
    EXPECT_EQ(UZudColorSpecifiedDlg::blurColour(cmyk),
              (std::vector<uint16_t>{65535, 0, 100, 65535}));
    ColorSpecifiedParams hsv;
    hsv.colour.model = JQ::ColorSpec::modelHsv;
    hsv.colour.hueValue = std::numeric_limits<float>::quiet_NaN();
    hsv.colour.saturationValue = 100.0f;
    hsv.colour.brightnessValue = 1e30f;
    // The NaN hue counts as 0 and the huge brightness as full, which at full saturation is pure
    // red.
    EXPECT_EQ(UZudColorSpecifiedDlg::blurColour(hsv), (std::vector<uint16_t>{65535, 0, 0}));
}

TEST(ColourBlur, BlursNearColoursAndKeepsFarOnes) {
    // Left half a checker of pure red and dark red, right half a checker of blue and dark blue;
    // the colour is pure red. Pure red pixels take the ordinary blur, blue ones keep their values.
    const int32_t w = 48, h = 32;
    HueScene scene(w, h, 13, false, false);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            // A checker gives the blur something to change throughout; a flat area would look the
            // same before and after.
            const bool dark = (x + y) % 2 != 0;
            const uint16_t v = dark ? 40000 : 65535;
            scene.colour[scene.at(x, y)] = x < w / 2 ? HueRgb{v, 0, 0} : HueRgb{0, 0, v};
            // Opacity varies from pixel to pixel, from 50000 to 50422, and never reaches zero.
            scene.opacity[scene.at(x, y)] = uint16_t(50000 + (x * 7 + y * 3) % 15000);
        }
    for (float radius : {4.0f, 25.0f}) {
        ColorSpecifiedParams p;
        p.radius = radius;
        p.colour.setRGB(65535, 0, 0);
        auto colourBlur = UZudColorSpecifiedDlg::buildEngine(p);
        const HuePixels got = scene.run(*colourBlur);

        // The plain blur is the yardstick, so it takes the same grid, radius and spreading mode.
        // Any difference in set-up would show up as wrong pixels in the exact comparison below.
        JQ::Pinsel::FilterOutFocus3 plain(colourBlur->grid2.stepXMinus1,
                                          colourBlur->grid2.stepYMinus1);
        plain.radius = radius;
        plain.buildBlurKernel();
        plain.grid2.spreadingMode = colourBlur->grid2.spreadingMode;
        const HuePixels blurred = scene.run(plain);

        int64_t nearChanged = 0, nearWrong = 0, farChanged = 0, darkToward = 0;
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                const size_t i = scene.at(x, y);
                const HueRgb& src = scene.colour[i];
                if (x >= w / 2) {
                    // Blue pixels must stay exact even beside the border at x = 24, where red lies
                    // within the radius.
                    farChanged += got.colour[i] != src;
                } else if (src[0] == 65535) {
                    nearWrong += got.colour[i] != blurred.colour[i];
                    // Without this count the test could pass with two blurs that both did nothing.
                    nearChanged += got.colour[i] != src;
                } else {
                    // Dark red is close enough to take part of the blur: it moves up, not past it.
                    darkToward +=
                        got.colour[i][0] > src[0] && got.colour[i][0] <= blurred.colour[i][0];
                }
            }
        EXPECT_EQ(got.opacity, scene.opacity) << radius;
        EXPECT_EQ(farChanged, 0) << radius;
        EXPECT_EQ(nearWrong, 0) << radius;
        // Each red shade has 384 pixels, and w * h / 8 is 192, so more than half of them must have
        // moved.
        EXPECT_GT(nearChanged, w * h / 8) << radius;
        EXPECT_GT(darkToward, w * h / 8) << radius;
    }
}
