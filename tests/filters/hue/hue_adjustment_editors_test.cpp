// The hue adjustment-layer editors without their windows (the command then applies the record it
// opened with, as OK without changes does): the conversions between the layer's filter and the
// window's record, the drift of an unchanged OK the integer conversions dictate, and Cancel after
// previews putting back exactly what the layer had.

#include <gtest/gtest.h>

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

class HueAdjustmentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (int id : {159, 160, 161}) registerFilterWindow(id, {});
    }
    JQ::FBitmapFilterPixBlk layer{8, 8, 1};
};

}  // namespace

TEST_F(HueAdjustmentTest, HueShiftRecordsAndTheDriftOfAnUnchangedOk) {
    struct Row {
        int32_t mode, hue, lightness, saturation;
        HueShiftParams shown;
        int32_t hueBack, lightnessBack, saturationBack;
    };
    const Row rows[] = {
        // 32767 x 100 / 65535 = 49 (truncated); 49 x 65535 / 100 = 32112.
        {1, 0, 32767, 0, {0, 49, 0, 0}, 0, 32112, 0},
        {0, 12345, -65535, 65535, {123, -100, 100, 0}, 12300, -65535, 65535},
        {0, -17999, -1, 655, {-179, 0, 0, 0}, -17900, 0, 0},
    };
    for (const Row& r : rows) {
        JQ::Pinsel::FilterHLS filter;
        filter.mode = r.mode;
        filter.hue = r.hue;
        filter.lightness = r.lightness;
        filter.saturation = r.saturation;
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
    filter.mode = 1;
    filter.hue = 4567;
    filter.lightness = 32767;
    filter.saturation = -3;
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
        p.method = 2;
        p.tolerance = 100;
        editor.apply(&p);
        EXPECT_EQ(filter.mode, 2);
        EXPECT_EQ(filter.value, 32767);
        EXPECT_EQ(filter.tolerance, 0.005f);
        ASSERT_NE(solidColourOf(filter.first), nullptr);
        EXPECT_EQ(solidColourOf(filter.first)->green, 65535);
        ASSERT_NE(solidColourOf(filter.second), nullptr);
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
        // OK without a change: tolerance 200 goes back as 65535, the colours as HLS of their
        // high bytes, each 8-bit channel x 257.
        UZudColorChangeHueAja editor(layer, filter);
        EXPECT_EQ(editor.runEditor(), 1);
        EXPECT_EQ(filter.value, 65535);
        EXPECT_EQ(filter.mode, 0);
        ASSERT_NE(solidColourOf(filter.first), nullptr);
        EXPECT_EQ(solidColourOf(filter.first)->red, 65535);
        EXPECT_EQ(solidColourOf(filter.first)->green, 0);
        ASSERT_NE(solidColourOf(filter.second), nullptr);
        EXPECT_EQ(solidColourOf(filter.second)->red, 0);
        EXPECT_EQ(UZudColorChangeHueDlg::staticRecord(), HueReplaceParams{});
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
