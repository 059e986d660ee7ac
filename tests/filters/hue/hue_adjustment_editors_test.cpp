// The hue adjustment-layer editors without their windows (the command then applies the record it
// opened with, as OK without changes does): the conversions between the layer's filter and the
// window's record to the nearest, an unchanged OK keeping what the layer had, every value the
// window can show coming back as itself, and Cancel after previews putting back exactly what the
// layer had. Expected values are worked by hand or taken to the nearest in floating point.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/filter/point/filter_replace.h"
#include "engine/filter/point/point_filters.h"
#include "engine/tree/multi/fbitmap_filter_pix_blk.h"
#include "engine/tree/solid/fbitmap_simple_color.h"
#include "filters/hue/hue_adjustment_editors.h"
#include "filters/run/filter_window.h"

namespace {

const JQ::FColor16* solidColourOf(const std::unique_ptr<JQ::FBitmap>& source) {
    const auto* solid = dynamic_cast<const JQ::FBitmapSimpleColor*>(source.get());
    return solid ? &solid->color.rgb : nullptr;
}

void setHls(JQ::Pinsel::FilterHLS& filter, int32_t mode, int32_t hue, int32_t lightness,
            int32_t saturation) {
    filter.mode = mode;
    filter.hue = hue;
    filter.lightness = lightness;
    filter.saturation = saturation;
}

class HueAdjustmentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (int id : {159, 160, 161}) registerFilterWindow(id, {});
    }
    JQ::FBitmapFilterPixBlk layer{8, 8, 1};
};

}  // namespace

TEST_F(HueAdjustmentTest, HueShiftRecordsOpenToTheNearestAndAnUnchangedOkKeepsThem) {
    struct Row {
        int32_t mode, hue, lightness, saturation;
        HueShiftParams shown;
        int32_t hueBack, lightnessBack, saturationBack;
    };
    const Row rows[] = {
        // 32767 x 100 / 65535 = 49.9992 opens as 50; OK without a change keeps 32767.
        {1, 0, 32767, 0, {0, 50, 0, 0}, 0, 32767, 0},
        {0, 12345, -65535, 65535, {123, -100, 100, 0}, 12345, -65535, 65535},
        // -179.99 degrees opens as -180; 655 is 0.9995 %.
        {0, -17999, -1, 655, {-180, 0, 1, 0}, -17999, -1, 655},
        // Beyond the window's range: it opens held to it, and keeps what it was shown from.
        {1, 45000, 70000, -70000, {180, 100, -100, 0}, 45000, 70000, -70000},
    };
    for (const Row& r : rows) {
        JQ::Pinsel::FilterHLS filter;
        setHls(filter, r.mode, r.hue, r.lightness, r.saturation);
        HueShiftParams menuRecord{.hue = 7, .lightness = 8, .saturation = 9, .preview = 1};
        int answer = 0;
        if (r.mode == 1) {
            UZudColorChangeHueOneDlg::staticRecord() = menuRecord;
            UZudColorChangeHueOneAja editor(layer, filter);
            EXPECT_EQ(editor.recordFromFilter(), r.shown);
            answer = editor.runEditor();
            EXPECT_EQ(UZudColorChangeHueOneDlg::staticRecord(), menuRecord);
        } else {
            UZudColorChangeHueAllDlg::staticRecord() = menuRecord;
            UZudColorChangeHueAllAja editor(layer, filter);
            EXPECT_EQ(editor.recordFromFilter(), r.shown);
            answer = editor.runEditor();
            EXPECT_EQ(UZudColorChangeHueAllDlg::staticRecord(), menuRecord);
        }
        EXPECT_EQ(answer, 1);
        EXPECT_EQ(filter.mode, r.mode);
        EXPECT_EQ(filter.hue, r.hueBack) << r.hue;
        EXPECT_EQ(filter.lightness, r.lightnessBack) << r.lightness;
        EXPECT_EQ(filter.saturation, r.saturationBack) << r.saturation;
    }
}

TEST_F(HueAdjustmentTest, HueShiftCancelAfterPreviewsRestores) {
    JQ::Pinsel::FilterHLS filter;
    setHls(filter, 1, 4567, 32767, -3);
    UZudColorChangeHueOneAja editor(layer, filter);
    const HueShiftParams a{.hue = 90, .lightness = 10, .saturation = 20, .preview = 1};
    const HueShiftParams b{.hue = -90, .lightness = -10, .saturation = -20, .preview = 1};
    editor.apply(&a);
    EXPECT_EQ(filter.hue, 9000);
    editor.apply(&b);
    filter.mode = 0;  // the mode is set again too
    editor.apply(nullptr);
    EXPECT_EQ(filter.mode, 1);
    EXPECT_EQ(filter.hue, 4567);
    EXPECT_EQ(filter.lightness, 32767);
    EXPECT_EQ(filter.saturation, -3);
}

// Every hue, lightness and saturation the window can show is stored to the nearest and opens
// again as itself; a stored value opens as the nearest percent.
TEST_F(HueAdjustmentTest, HueShiftValuesComeBackAsTyped) {
    JQ::Pinsel::FilterHLS filter;
    HueShiftAdjustment editor(layer, filter, 1);
    for (int32_t v = -180; v <= 180; ++v) {
        const HueShiftParams typed{.hue = v,
                                   .lightness = std::clamp(v, -100, 100),
                                   .saturation = std::clamp(-v, -100, 100),
                                   .preview = 1};
        editor.apply(&typed);
        EXPECT_EQ(filter.hue, v * 100);
        EXPECT_EQ(filter.lightness, std::lround(typed.lightness * 655.35)) << v;
        EXPECT_EQ(filter.saturation, std::lround(typed.saturation * 655.35)) << v;
        const HueShiftParams shown = editor.recordFromFilter();
        EXPECT_EQ(shown.hue, typed.hue);
        EXPECT_EQ(shown.lightness, typed.lightness);
        EXPECT_EQ(shown.saturation, typed.saturation);
    }
    for (int32_t stored = -65535; stored <= 65535; stored += 97) {
        filter.lightness = stored;
        filter.saturation = -stored;
        filter.hue = stored / 4;
        const HueShiftParams shown = editor.recordFromFilter();
        EXPECT_EQ(shown.lightness, std::lround(stored / 655.35)) << stored;
        EXPECT_EQ(shown.saturation, std::lround(-stored / 655.35)) << stored;
        EXPECT_EQ(shown.hue, std::lround(double(stored / 4) / 100.0)) << stored;
    }
}

// A changed field is converted; the fields left as they opened keep the stored values.
TEST_F(HueAdjustmentTest, HueShiftKeepsTheFieldsLeftAsTheyOpened) {
    JQ::Pinsel::FilterHLS filter;
    setHls(filter, 0, 4550, 32767, -655);
    UZudColorChangeHueAllAja editor(layer, filter);
    HueShiftParams p = editor.recordFromFilter();
    EXPECT_EQ(p, (HueShiftParams{46, 50, -1, 0}));
    p.saturation = 20;
    p.preview = 1;
    editor.apply(&p);
    EXPECT_EQ(filter.hue, 4550);
    EXPECT_EQ(filter.lightness, 32767);
    EXPECT_EQ(filter.saturation, 13107);
    p.saturation = -1;  // typed back: the stored value returns
    editor.apply(&p);
    EXPECT_EQ(filter.saturation, -655);
}

TEST_F(HueAdjustmentTest, ReplaceRecordsAndCancel) {
    JQ::Pinsel::FilterReplace filter;
    filter.value = 65535;
    filter.tolerance = 0.25f;
    filter.mode = 7;  // out of range: opens as 0
    filter.first = std::make_unique<JQ::FBitmapSimpleColor>(JQ::FColor16(0xFF00, 0, 0, 0xFFFF));
    // No source colour: it reads black.
    UZudColorChangeHueDlg::staticRecord() = {};
    {
        UZudColorChangeHueAja editor(layer, filter);
        EXPECT_EQ(editor.recordFromFilter(), (HueReplaceParams{0, 0, 0, 0, 100, 50, 200, 0, 0}));
        // Previews replace the colour layers; Cancel puts back the table and both colours as
        // they were (no source colour).
        HueReplaceParams p = editor.recordFromFilter();
        p.targetHue = 120;
        p.sourceLightness = 100;
        p.method = 2;
        p.tolerance = 100;
        editor.apply(&p);
        EXPECT_EQ(filter.mode, 2);
        EXPECT_EQ(filter.value, 32768);  // 32767.5 to the nearest
        EXPECT_EQ(filter.tolerance, 0.005f);
        ASSERT_NE(solidColourOf(filter.first), nullptr);
        EXPECT_EQ(solidColourOf(filter.first)->green, 65535);
        ASSERT_NE(solidColourOf(filter.second), nullptr);
        EXPECT_EQ(solidColourOf(filter.second)->red, 65535);  // white
        editor.apply(&p);
        editor.apply(nullptr);
        EXPECT_EQ(filter.value, 65535);
        EXPECT_EQ(filter.tolerance, 0.25f);
        EXPECT_EQ(filter.mode, 7);
        EXPECT_EQ(filter.second, nullptr);
        ASSERT_NE(solidColourOf(filter.first), nullptr);
        EXPECT_EQ(solidColourOf(filter.first)->red, 0xFF00);
    }
    {
        // OK without a change keeps the layer as it was: its colour layers, the absent one,
        // the method it opened as 0 and the softness.
        const JQ::FBitmap* target = filter.first.get();
        UZudColorChangeHueAja editor(layer, filter);
        EXPECT_EQ(editor.runEditor(), 1);
        EXPECT_EQ(filter.value, 65535);
        EXPECT_EQ(filter.mode, 7);
        EXPECT_EQ(filter.tolerance, 0.25f);
        EXPECT_EQ(filter.first.get(), target);
        EXPECT_EQ(filter.second, nullptr);
        EXPECT_EQ(UZudColorChangeHueDlg::staticRecord(), HueReplaceParams{});
    }
    {
        // Only the target changed: the tolerance and the absent source stay as they were, the
        // target is the HLS colour, each 8-bit channel x 257.
        UZudColorChangeHueAja editor(layer, filter);
        HueReplaceParams p = editor.recordFromFilter();
        p.targetHue = 240;
        editor.apply(&p);
        EXPECT_EQ(filter.value, 65535);
        EXPECT_EQ(filter.mode, 0);
        EXPECT_EQ(filter.second, nullptr);
        ASSERT_NE(solidColourOf(filter.first), nullptr);
        EXPECT_EQ(solidColourOf(filter.first)->red, 0);
        EXPECT_EQ(solidColourOf(filter.first)->blue, 65535);
    }
}

// Every tolerance the window can show is stored to the nearest and opens again as itself; a
// stored tolerance opens as the nearest step.
TEST_F(HueAdjustmentTest, ReplaceToleranceComesBackAsTyped) {
    JQ::Pinsel::FilterReplace filter;
    UZudColorChangeHueAja editor(layer, filter);
    HueReplaceParams p = editor.recordFromFilter();
    for (int32_t t = 0; t <= 200; ++t) {
        p.tolerance = t;
        p.method = t % 3;
        editor.apply(&p);
        EXPECT_EQ(filter.value, std::lround(t * 65535 / 200.0)) << t;
        EXPECT_EQ(editor.recordFromFilter().tolerance, t);
    }
    for (int32_t stored = 0; stored <= 65535; stored += 131) {
        filter.value = uint16_t(stored);
        EXPECT_EQ(editor.recordFromFilter().tolerance, std::lround(stored * 200 / 65535.0))
            << stored;
    }
}

TEST_F(HueAdjustmentTest, ReplaceColoursOfALayerReadFromADocument) {
    // A colour layer read from a document holds its colour in its channel values; its colour
    // record reads as white grey. The editor opens with, and Cancel keeps, the channel colour.
    const auto asRead = [](JQ::FColor16 c) {
        auto solid = std::make_unique<JQ::FBitmapSimpleColor>(c);
        solid->color = JQ::FColorValue(uint16_t{0xFFFF});
        return solid;
    };
    JQ::Pinsel::FilterReplace filter;
    filter.value = 0;
    filter.mode = 1;
    filter.first = asRead(JQ::FColor16(0, 0xFFFF, 0xFFFF, 0xFFFF));   // cyan
    filter.second = asRead(JQ::FColor16(0x8000, 0, 0x8000, 0xFFFF));  // dark magenta
    UZudColorChangeHueAja editor(layer, filter);
    // Cyan is hue 180 at full saturation, half lightness; 0x80 of 255 is lightness 25.
    EXPECT_EQ(editor.recordFromFilter(), (HueReplaceParams{300, 100, 25, 180, 100, 50, 0, 1, 0}));
    HueReplaceParams p = editor.recordFromFilter();
    p.targetHue = 0;
    editor.apply(&p);
    editor.apply(nullptr);
    const auto* first = dynamic_cast<const JQ::FBitmapSimpleColor*>(filter.first.get());
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->channelValues.size(), 3);
    EXPECT_EQ(first->channelValues.get(0), 0);
    EXPECT_EQ(first->channelValues.get(1), 0xFFFF);
    EXPECT_EQ(first->channelValues.get(2), 0xFFFF);
    const auto* second = dynamic_cast<const JQ::FBitmapSimpleColor*>(filter.second.get());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->channelValues.get(0), 0x8000);
    EXPECT_EQ(second->channelValues.get(2), 0x8000);
}
