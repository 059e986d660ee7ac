// The dialogs' tables: typed texts and slider positions against the values the dialogs store,
// the radius slider spacing, every dialog's caption, ranges and start values, and the family
// table's own counts.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>

#include "tests/ui/filter_dialogs/filter_dialog_rig.h"
#include "ui/filter_dialogs/base/filter_family_table.h"
#include "ui/filter_dialogs/dialogs/blur_radius_dialogs.h"
#include "ui/filter_dialogs/dialogs/blur_radius_sliders.h"
#include "ui/filter_dialogs/dialogs/single_slider_dialogs.h"
#include "ui/filter_dialogs/dialogs/slider_list_dialogs.h"

using namespace filterdialogtest;

namespace {

// One dialog class as the table rows name it.
struct DialogKind {
    const char* name;
    int32_t templateId;
    const FilterDialogTable& (*sheet)();
    std::unique_ptr<FilterParamDialog> (*make)(CFilterDialog&, std::span<int32_t>);
    int editId, sliderId;
};

template <class Dialog>
DialogKind kindOf(const char* name, int editId, int sliderId) {
    return {name,
            Dialog::kTemplate,
            &Dialog::dialogTable,
            [](CFilterDialog& command,
               std::span<int32_t> record) -> std::unique_ptr<FilterParamDialog> {
                std::ranges::copy(Dialog::dialogTable().record.defaults,
                                  Dialog::lastPreviewed().begin());
                return std::make_unique<Dialog>(command, record);
            },
            editId,
            sliderId};
}

const DialogKind kMinOfLight = kindOf<FilterMinOfLightDlg>("FilterMinOfLightDlg", 3142, 3141);
const DialogKind kOilpicture = kindOf<FilterOilpictureDlg>("FilterOilpictureDlg", 3169, 3168);
const DialogKind kOutline =
    kindOf<FilterOutlineEmphasisDlg>("FilterOutlineEmphasisDlg", 3304, 3303);
const DialogKind kPosterise = kindOf<FilterPostalizationDlg>("FilterPostalizationDlg", 3161, 3160);
const DialogKind kScratch = kindOf<FilterScratchDlg>("FilterScratchDlg", 3173, 3172);
const DialogKind kSharpEdge = kindOf<FilterSharpEdgeDlg>("FilterSharpEdgeDlg", 3299, 3298);
const DialogKind kSoft = kindOf<FilterSoftDlg>("FilterSoftDlg", 3211, 3210);
const DialogKind kGauss = kindOf<FilterShadingGaussDlg>("FilterShadingGaussDlg", 3280, 3279);
const DialogKind kEdge = kindOf<FilterShadingEdgeDlg>("FilterShadingEdgeDlg", 3283, 3282);
const DialogKind kNoEdge = kindOf<FilterShadingNoEdgeDlg>("FilterShadingNoEdgeDlg", 3286, 3285);
const DialogKind kUnSharp = kindOf<FilterUnSharpMaskDlg>("FilterUnSharpMaskDlg", 3296, 3295);
const DialogKind kMaxOfLight = kindOf<FilterMaxOfLightDlg>("FilterMaxOfLightDlg", 3139, 3138);
const DialogKind kDiffusion = kindOf<FilterDiffusionDlg>("FilterDiffusionDlg", 3164, 3163);
const DialogKind kTwist = kindOf<FilterTwistDlg>("FilterTwistDlg", 3103, 3102);
const DialogKind kThornSize = kindOf<FilterThornDlg>("FilterThornDlg", 3185, 3184);

struct OpenDialog {
    std::vector<int32_t> record;
    RecordingCommand command;
    std::unique_ptr<FilterParamDialog> dialog;
    explicit OpenDialog(const DialogKind& kind)
        : record(kind.sheet().record.defaults.begin(), kind.sheet().record.defaults.end()),
          command(kind.templateId, record.size()),
          dialog(kind.make(command, record)) {
        dialog->show();
    }
};

// What the dialog stores, as the Part gives it: a whole number or a radius.
struct Stored {
    double value;
    bool real;
};

struct TypedCase {
    const DialogKind* kind;
    const char* typed;  // "" : the text deleted
    Stored want;
    int32_t wantSlider;
};

TEST(FilterDialogTables, TypedTextsClampIntoTheFieldAndMoveTheSlider) {
    const TypedCase cases[] = {
        {&kSharpEdge, "8", {7, false}, 7},  // one character only
        {&kSharpEdge, "9", {7, false}, 7},
        {&kSharpEdge, "0", {1, false}, 1},
        {&kSharpEdge, "", {1, false}, 1},  // empty: the minimum
        {&kPosterise, "300", {255, false}, 255},
        {&kPosterise, "1", {2, false}, 2},
        {&kPosterise, "x7", {2, false}, 2},      // not a number: the minimum
        {&kPosterise, "12ab", {12, false}, 12},  // leading digits count
        {&kMinOfLight, "123", {10, false}, 10},  // two characters: "12"
        {&kOutline, "0", {1, false}, 1},
        {&kSoft, "10", {10, false}, 10},
        {&kScratch, "25", {20, false}, 20},
        {&kGauss, "105", {105.0, true}, 81},  // 81.5 truncated
        {&kGauss, "600", {500.0, true}, 121},
        {&kGauss, "1", {2.0, true}, 0},
        {&kGauss, "abc", {2.0, true}, 0},
        {&kUnSharp, "3.3", {3.3, true}, 2},  // 2.6 truncated
        {&kEdge, "49.9", {49.9, true}, 55},
        {&kNoEdge, "75", {50.0, true}, 56},
        {&kDiffusion, "4000", {400, false}, 400},  // three characters: "400"
        {&kDiffusion, "0", {1, false}, 1},
        {&kMaxOfLight, "11", {10, false}, 10},
        {&kTwist, "1", {2, false}, 2},
        {&kThornSize, "x", {8, false}, 8},
    };
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(std::string(c.kind->name) + " typed \"" + c.typed + "\"");
        OpenDialog open(*c.kind);
        QLineEdit& edit = editOf(*open.dialog, c.kind->editId);
        if (*c.typed) {
            typeOver(edit, QString::fromUtf8(c.typed));
        } else {
            edit.setFocus();
            edit.selectAll();
            QTest::keyClick(&edit, Qt::Key_Backspace);
        }
        if (c.want.real)
            EXPECT_FLOAT_EQ(std::bit_cast<float>(open.record[1]), static_cast<float>(c.want.value));
        else
            EXPECT_EQ(open.record[1], static_cast<int32_t>(c.want.value));
        EXPECT_EQ(sliderOf(*open.dialog, c.kind->sliderId).value[0], c.wantSlider);
    }
}

struct SliderCase {
    const DialogKind* kind;
    int32_t position;
    const char* wantText;
};

TEST(FilterDialogTables, SliderPositionsGiveTheEditsTexts) {
    const SliderCase cases[] = {
        {&kGauss, 81, "100.0"},    {&kGauss, 82, "110.0"}, {&kGauss, 121, "500.0"},
        {&kGauss, 56, "50.0"},     {&kGauss, 57, "52.0"},  {&kGauss, 15, "9.5"},
        {&kEdge, 56, "50.0"},      {&kEdge, 16, "10.0"},   {&kUnSharp, 1, "2.5"},
        {&kPosterise, 255, "255"}, {&kSharpEdge, 1, "1"},  {&kDiffusion, 400, "400"},
    };
    for (const SliderCase& c : cases) {
        SCOPED_TRACE(std::string(c.kind->name) + " at " + std::to_string(c.position));
        OpenDialog open(*c.kind);
        FCustomSimpleSlider& slider = sliderOf(*open.dialog, c.kind->sliderId);
        slider.setFocus();
        // Home, then key steps: each a whole change, as the user's keys make them.
        sliderKey(slider, Qt::Key_Home);
        sliderKey(slider, Qt::Key_Right, c.position - slider.minimum);
        EXPECT_EQ(editOf(*open.dialog, c.kind->editId).text(), c.wantText);
    }
}

TEST(FilterDialogTables, RadiusSliderSpacing) {
    struct Row {
        int32_t position;
        float radius, gauss;
    };
    // Both columns from the spacing rules written out: half pixels below 16, whole pixels below
    // 56, then (Gaussian) 2 below 82 and 10 up to 121.
    const Row rows[] = {{0, 2.0f, 2.0f},     {1, 2.5f, 2.5f},     {15, 9.5f, 9.5f},
                        {16, 10.0f, 10.0f},  {55, 49.0f, 49.0f},  {56, 50.0f, 50.0f},
                        {60, 50.0f, 58.0f},  {81, 50.0f, 100.0f}, {82, 50.0f, 110.0f},
                        {121, 50.0f, 500.0f}};
    for (const Row& r : rows) {
        EXPECT_EQ(sliderToRadius(r.position), r.radius) << r.position;
        EXPECT_EQ(gaussSliderToRadius(r.position), r.gauss) << r.position;
    }
    EXPECT_EQ(radiusToSliderPos(1.5f), 0);
    EXPECT_EQ(radiusToSliderPos(3.3f), 2);
    EXPECT_EQ(radiusToSliderPos(49.9f), 55);
    EXPECT_EQ(radiusToSliderPos(80.0f), 56);
    EXPECT_EQ(gaussRadiusToSliderPos(75.0f), 68);  // 12.5 + 56 truncated
    EXPECT_EQ(gaussRadiusToSliderPos(105.0f), 81);
    EXPECT_EQ(gaussRadiusToSliderPos(500.0f), 121);
    EXPECT_EQ(gaussRadiusToSliderPos(900.0f), 121);
}

TEST(FilterDialogTables, EveryDialogOpensWithItsCaptionRangeAndDefaults) {
    struct Want {
        const DialogKind* kind;
        const char* caption;
        int32_t sliderMin, sliderMax;
        const char* text;
    };
    const Want wants[] = {
        {&kMinOfLight, "明るさの最小値", 1, 10, "5"},
        {&kOilpicture, "油絵風", 1, 10, "5"},
        {&kOutline, "輪郭強調", 1, 100, "50"},
        {&kPosterise, "ﾎﾟｽﾀﾘｾﾞｰｼｮﾝ", 2, 255, "16"},
        {&kScratch, "ﾋｯｶｸ", 1, 20, "7"},
        {&kSharpEdge, "輪郭のみ", 1, 7, "3"},
        {&kSoft, "ｿﾌﾄ", 1, 10, "5"},
        {&kGauss, "ｶﾞｳｽ", 0, 121, "10.0"},
        {&kEdge, "輪郭のみ", 0, 56, "10.0"},
        {&kNoEdge, "輪郭以外", 0, 56, "10.0"},
        {&kUnSharp, "ｱﾝｼｬｰﾌﾟﾏｽｸ", 0, 56, "10.0"},
        {&kMaxOfLight, "明るさの最大値", 1, 10, "5"},
        {&kDiffusion, "拡散", 1, 400, "16"},
    };
    for (const Want& w : wants) {
        SCOPED_TRACE(w.kind->name);
        OpenDialog open(*w.kind);
        EXPECT_EQ(open.dialog->windowTitle(), QString::fromUtf8(w.caption));
        const FCustomSimpleSlider& slider = sliderOf(*open.dialog, w.kind->sliderId);
        EXPECT_EQ(slider.minimum, w.sliderMin);
        EXPECT_EQ(slider.maximum, w.sliderMax);
        EXPECT_EQ(editOf(*open.dialog, w.kind->editId).text(), w.text);
        for (int id : {1, 2, 3009, 3010}) EXPECT_NE(dialogItem(*open.dialog, id), nullptr) << id;
        EXPECT_EQ(buttonOf(*open.dialog, 3010).text(), "初期設定");
        // The family table agrees with the dialog's record.
        const FilterFamilyRow* family = findFilterFamily(w.kind->templateId);
        ASSERT_NE(family, nullptr);
        EXPECT_STREQ(family->className, w.kind->name);
        EXPECT_EQ(family->tag, w.kind->sheet().record.tag());
        EXPECT_EQ(family->recordBytes, w.kind->sheet().record.recordBytes());
        EXPECT_TRUE(open.command.log.empty());
    }
}

TEST(FilterDialogTables, FamilyTableCounts) {
    const auto rows = filterFamilyTable();
    EXPECT_EQ(rows.size(), 78u);
    int platform = 0, okFlagClear = 0;
    for (const FilterFamilyRow& row : rows) {
        if (row.base == FilterDialogBase::PlatformDialog)
            ++platform;
        else if (!row.storesOnOk)
            ++okFlagClear;
    }
    EXPECT_EQ(platform, 3);
    EXPECT_EQ(okFlagClear, 16);
    // Template ids are unique, so a dialog finds its row.
    for (const FilterFamilyRow& row : rows) EXPECT_EQ(findFilterFamily(row.templateId), &row);
}

}  // namespace
