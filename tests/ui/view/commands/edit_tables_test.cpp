// The numbers of the Edit and Select commands as tables: blend codes, opacity of a percentage and
// the compositor it gives, the border's split at the edge, the colour range's tolerance, modes,
// kinds and colours, and the matting actions.
#include <gtest/gtest.h>

#include <memory>

#include "app/dialog_params/color_area_to_selection_params.h"
#include "app/dialog_params/select_mat_dlg_params.h"
#include "engine/pinsel/actions/aid_matte.h"
#include "engine/pinsel/actions/aid_selection.h"
#include "engine/pinsel/compose_bitmap.h"
#include "engine/tree/solid/fbitmap_simple_color.h"
#include "ui/view/commands/fill_compositor.h"
#include "ui/view/commands/fill_workers.h"
#include "ui/view/commands/select_color_range.h"
#include "ui/view/commands/select_matting.h"

namespace {

namespace JP = JQ::Pinsel;

// The index is the position in the dialog's blend list and the result is the engine's mode. The
// two do not run in step: index 3 gives 7 and index 5 gives 4, so the order of the table matters.
TEST(FillBlendCodes, FollowTheBlendListAndFallBackToNormal) {
    // index: "通常" 1, "乗算" 2, "反転乗算" 3, "加算" 7, "減算" 8, "ｽｸﾘｰﾝ" 4, "ｵｰﾊﾞｰﾚｲ" 9,
    // "ｿﾌﾄﾗｲﾄ" 1032, "ﾊｰﾄﾞﾗｲﾄ" 1031, "覆焼き" 1029, "暗いところ" 6, "明るいところ" 5,
    // "色相" 1025, "彩度" 1026, "色相と彩度" 1027, "輝度" 1028
    const int32_t expected[] = {1,    2,    3, 7, 8,    4,    9,    1032,
                                1031, 1029, 6, 5, 1025, 1026, 1027, 1028};
    for (int32_t i = 0; i < 16; ++i) {
        EXPECT_EQ(fillBlendCode(i), expected[i]) << i;
        EXPECT_TRUE(JP::isComposeBitmapMode(fillBlendCode(i))) << i;
    }
    // Just below the list, just above it and far outside: each falls back to 1, the normal blend.
    for (int32_t outside : {-1, 16, 1000}) EXPECT_EQ(fillBlendCode(outside), 1) << outside;
}

TEST(FillOpacity, RepeatsTheByteOfThePercentage) {
    struct Case {
        int32_t percent;
        uint16_t opacity;
    };
    // p * 255 / 100 in integers, times 257
    const Case cases[] = {{100, 0xFFFF}, {50, 127 * 257}, {0, 0}, {1, 2 * 257}, {99, 252 * 257}};
    // The division drops the fraction before the multiplication: 1 percent is 2.55 and gives 2, 99
    // percent is 252.45 and gives 252. Multiplying by 257 then repeats the byte, so 127 or 0x7F
    // becomes 0x7F7F.
    for (const Case& c : cases) EXPECT_EQ(fillOpacity(c.percent), c.opacity) << c.percent;
    EXPECT_EQ(fillOpacity(50), 32639);
}

TEST(FillSettingsOnACompositor, OpacitySourceOnlyBelowFullAndTheOtherFields) {
    JQ::FBitmapSimpleColor green(JQ::FColor16(0, 0xFFFF, 0, 0xFFFF));
    JQ::FBitmapSimpleColor tone(uint16_t{0x8000});
    // Only colour choice 0 has a tone source here, so the rows can check that it is set and also
    // that it is removed again.
    setFillColourLookup([&](int32_t choice) {
        return choice == 0 ? FillPaintSources{&green, &tone} : FillPaintSources{&green, nullptr};
    });
    // One compositor serves all rows in turn, so each call has to overwrite what the row before
    // left. The last row follows one with an opacity source and no tone, and must end with the
    // reverse.
    JP::ComposeBitmap compose;
    struct Case {
        FillSettings settings;
        uint16_t opacity;
        bool source;
        int32_t mode;
        uint8_t writesOpacity;
        bool tone;
    };
    const Case cases[] = {
        {{.colour = 0, .opacity = 100, .blend = 0, .protect = false}, 0xFFFF, false, 1, 1, true},
        {{.colour = 1, .opacity = 50, .blend = 1, .protect = true}, 32639, true, 2, 0, false},
        {{.colour = 3, .opacity = 0, .blend = 15, .protect = false}, 0, true, 1028, 1, false},
        {{.colour = 0, .opacity = 100, .blend = 3, .protect = false}, 0xFFFF, false, 7, 1, true},
    };
    for (const Case& c : cases) {
        applyFillSettings(compose, c.settings);
        EXPECT_EQ(compose.opacity, c.opacity) << c.settings.opacity;
        // Below 100 percent the opacity comes from a source, at 0 percent too; at 100 percent
        // there is none. An ASSERT, because the pointer is used next.
        ASSERT_EQ(compose.opacityMask != nullptr, c.source) << c.settings.opacity;
        if (c.source) {
            EXPECT_EQ(compose.opacityMask->getPixel({5, 7}), c.opacity);
        }
        EXPECT_EQ(compose.mode, c.mode);
        // The inverse of protect: protected transparency gives 0, otherwise it is 1.
        EXPECT_EQ(compose.writesOpacity, c.writesOpacity);
        EXPECT_EQ(compose.colorSource, &green);
        EXPECT_EQ(compose.toneSource != nullptr, c.tone);
        EXPECT_EQ(compose.provider, nullptr);
    }
    // The lookup refers to the local sources, so it is removed before they go out of scope.
    setFillColourLookup({});
}

TEST(BorderSplit, WidthOnEitherSideOfTheEdge) {
    struct Case {
        int32_t width, position;
        BorderSplit split;
    };
    const Case cases[] = {
        {5, 0, {2, 3}}, {1, 0, {0, 1}}, {16, 0, {8, 8}},
        {5, 1, {0, 5}}, {5, 2, {5, 0}}, {1, 2, {1, 0}},
    };
    // The split is outside first, then inside. Centred, the outside gets width / 2 rounded down
    // and the inside the rest: 5 gives 2 and 3, and 1 gives 0 and 1. Position 1 puts the whole
    // width inside and position 2 puts it outside.
    for (const Case& c : cases)
        EXPECT_EQ(borderSplit(c.width, c.position), c.split) << c.width << " at " << c.position;
}

TEST(ColourRange, ToleranceAndModesForTheEngine) {
    // The results fit (tolerance + 1) * 65535 / 201: 0 gives 326 and 200 gives the full 65535.
    // Tolerance 0 therefore still accepts small differences from the colour.
    EXPECT_EQ(colorRangeTolerance(0), 326);
    EXPECT_EQ(colorRangeTolerance(200), 65535);
    EXPECT_EQ(colorRangeTolerance(100), 101 * 65535 / 201);
    // The engine's numbers run the other way from the dialog's: mode 0 is 3, mode 1 is 2 and mode
    // 2 is 1.
    EXPECT_EQ(colorRangeCombine(0), 3);  // new selection
    EXPECT_EQ(colorRangeCombine(1), 2);  // add
    EXPECT_EQ(colorRangeCombine(2), 1);  // subtract
}

TEST(ColourRange, BrightnessKindsPickTheirRange) {
    struct Case {
        int32_t kind;
        uint16_t range;
    };
    // The ranges do not follow the order of the kinds: 10 maps to 2 and 11 to 1.
    for (const Case& c : {Case{9, 0}, Case{10, 2}, Case{11, 1}}) {
        ColorAreaToSelectionParams p;
        p.kind = c.kind;
        p.tolerance = 0;
        p.mode = 1;
        // The action is only built and inspected, never run, so the test passes null in place of a
        // document state.
        std::unique_ptr<JP::Aid> aid = makeColorRangeAid(nullptr, p);
        auto* bright = dynamic_cast<JP::AidSelectionColorBright*>(aid.get());
        ASSERT_NE(bright, nullptr) << c.kind;
        EXPECT_EQ(bright->first, 326);
        EXPECT_EQ(bright->second, c.range) << c.kind;
        EXPECT_EQ(bright->combine, 2);
    }
}

TEST(ColourRange, ColourKindsSelectByTheirColour) {
    struct Case {
        int32_t kind;
        int32_t model;
        uint16_t r, g, b;
    };
    const Case cases[] = {
        {2, 2, 0xFFFF, 0, 0},
        {3, 2, 0xFFFF, 0xFFFF, 0},
        {4, 2, 0, 0xFFFF, 0},
        {5, 2, 0, 0xFFFF, 0xFFFF},
        {6, 2, 0, 0, 0xFFFF},
        {7, 2, 0xFFFF, 0, 0xFFFF},
        // the separators: one channel, all 0xFFFF
        {1, 1, 0xFFFF, 0xFFFF, 0xFFFF},
        {8, 1, 0xFFFF, 0xFFFF, 0xFFFF},
    };
    // The mode is left unset, so the combine value 3 below also shows that a fresh block means a
    // new selection.
    for (const Case& c : cases) {
        ColorAreaToSelectionParams p;
        p.kind = c.kind;
        p.tolerance = 200;
        std::unique_ptr<JP::Aid> aid = makeColorRangeAid(nullptr, p);
        // The cast tells the two families apart: kinds 9 to 11 build a brightness action, the
        // kinds in this table a colour action.
        auto* colour = dynamic_cast<JP::AidSelectionFColor*>(aid.get());
        ASSERT_NE(colour, nullptr) << c.kind;
        EXPECT_EQ(colour->tolerance, 65535);
        EXPECT_EQ(colour->combine, 3);
        EXPECT_EQ(colour->value.model, c.model) << c.kind;
        EXPECT_EQ(colour->value.rgb.red, c.r) << c.kind;
        EXPECT_EQ(colour->value.rgb.green, c.g) << c.kind;
        EXPECT_EQ(colour->value.rgb.blue, c.b) << c.kind;
    }
}

TEST(ColourRange, TheSpotColourKeepsItsModel) {
    ColorAreaToSelectionParams p;
    p.kind = 0;
    p.spot = ColorSpec::rgb(0x1111, 0x2222, 0x3333);
    std::unique_ptr<JP::Aid> aid = makeColorRangeAid(nullptr, p);
    auto& rgb = dynamic_cast<JP::AidSelectionFColor&>(*aid);
    EXPECT_EQ(rgb.value.model, 2);
    EXPECT_EQ(rgb.value.rgb.green, 0x2222);
    // Once the inks are set, the colour counts as CMYK, model 3, although its RGB values are still
    // in place.
    p.spot.cyan = 0x100;
    p.spot.magenta = 0x200;
    p.spot.yellow = 0x300;
    p.spot.black = 0x400;
    // Assigning the new action destroys the first one, so rgb must not be used after this line.
    aid = makeColorRangeAid(nullptr, p);
    auto& cmyk = dynamic_cast<JP::AidSelectionFColor&>(*aid);
    EXPECT_EQ(cmyk.value.model, 3);
    EXPECT_EQ(cmyk.value.cmyk.cyan, 0x100);
    EXPECT_EQ(cmyk.value.cmyk.black, 0x400);
}

TEST(Matting, WhiteAndBlackMatteUseTheEdgeFringeRemovalTheWidth) {
    struct Case {
        int32_t mode;
        uint16_t level;
        int32_t edgeMode, width;
    };
    // All rows ask for width 9, but only mode 2 passes it on; modes 0 and 1 get 5. Mode 0 works
    // against level 0xFFFF and mode 1 against 0, both with edge mode 1.
    const Case cases[] = {{0, 0xFFFF, 1, 5}, {1, 0, 1, 5}, {2, 0, 2, 9}};
    for (const Case& c : cases) {
        SelectMatDlgParams p;
        p.mode = c.mode;
        p.width = 9;
        std::unique_ptr<JP::Aid> aid = makeMattingAid(nullptr, p);
        auto* mat = dynamic_cast<JP::AidFloatRemoveMatGray*>(aid.get());
        ASSERT_NE(mat, nullptr) << c.mode;
        EXPECT_EQ(mat->level, c.level) << c.mode;
        EXPECT_EQ(mat->edgeMode, c.edgeMode) << c.mode;
        EXPECT_EQ(mat->edgeWidth, c.width) << c.mode;
    }
}

}  // namespace
