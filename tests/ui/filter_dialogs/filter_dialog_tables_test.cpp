// The dialogs' tables: typed texts and slider positions against the values the dialogs store,
// the radius slider spacing, every dialog's caption, ranges and start values, the family
// table's own counts, and the edit and slider ids of every dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <bit>
#include <cstring>
#include <map>
#include <set>

#include "filters/filter_factory.h"
#include "tests/ui/filter_dialogs/filter_dialog_rig.h"
#include "ui/filter_dialogs/base/filter_family_table.h"
#include "ui/filter_dialogs/dialogs/blur_radius_dialogs.h"
#include "ui/filter_dialogs/dialogs/blur_radius_sliders.h"
#include "ui/filter_dialogs/dialogs/single_slider_dialogs.h"
#include "ui/filter_dialogs/dialogs/slider_list_dialogs.h"
#include "ui/filter_dialogs/filter_dialog_makers.h"
#include "ui/filter_dialogs/fractal/fractal_dialog.h"

using namespace filterdialogtest;

namespace {

// One dialog class as the table rows name it.
struct DialogKind {
    // The name doubles as the class name expected in the family table, so it must match the class
    // exactly.
    const char* name;
    int32_t templateId;
    // Functions rather than a table and a dialog: a row can be built during static initialisation
    // without calling into the dialog class, and each test makes its own dialog.
    const FilterDialogTable& (*sheet)();
    std::unique_ptr<FilterParamDialog> (*make)(CFilterDialog&, std::span<int32_t>);
    int editId, sliderId;
};

// Fills a row from the dialog class itself; only the name and the two control ids are given by
// hand. The lambda captures nothing, so it converts to the plain function pointer in the row.
template <class Dialog>
DialogKind kindOf(const char* name, int editId, int sliderId) {
    return {name,
            Dialog::kTemplate,
            &Dialog::dialogTable,
            [](CFilterDialog& command,
               std::span<int32_t> record) -> std::unique_ptr<FilterParamDialog> {
                // The last previewed record is static per dialog class. Setting it to the defaults
                // before each construction keeps one case's preview from affecting the next.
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

// Opens one dialog on its own copy of the default record. Declaration order matters: the command
// needs the record's size, and the dialog refers to both, so it is built last and destroyed first.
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

// What the dialog stores, in the form its record keeps: a whole number or a radius.
struct Stored {
    // A double holds both forms. `real` tells how field 1 of the record is to be read: as the bits
    // of a float, or as an integer.
    double value;
    bool real;
};

// Every case looks at field 1 of the record, the first one after the tag.
struct TypedCase {
    const DialogKind* kind;
    const char* typed;  // "" : the text deleted
    Stored want;
    int32_t wantSlider;
};

TEST(FilterDialogTables, TypedTextsClampIntoTheFieldAndMoveTheSlider) {
    // Texts arrive key by key and each key stores a value at once. For "12ab" the first key gives
    // 1, which is stored as 2, yet the result is 12: clamping changes the record but not the text
    // being typed. Slider positions follow the spacing rules, so radius 49.9 is 49.9 + 6 = 55.9,
    // truncated to 55, and 75 is clamped to 50, which is position 56.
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
        // A new dialog for each case, so every text is typed over the default value.
        OpenDialog open(*c.kind);
        QLineEdit& edit = editOf(*open.dialog, c.kind->editId);
        // An empty text would send no keys at all and leave the default standing, so the deletion
        // is done with Backspace on the selected text.
        if (*c.typed) {
            typeOver(edit, QString::fromUtf8(c.typed));
        } else {
            edit.setFocus();
            edit.selectAll();
            QTest::keyClick(&edit, Qt::Key_Backspace);
        }
        // Radius fields hold float bits in an int32_t, so they are turned back before comparing.
        // The wanted value is narrowed to float first, because 3.3 as a double is not the same
        // number.
        if (c.want.real)
            EXPECT_FLOAT_EQ(std::bit_cast<float>(open.record[1]), static_cast<float>(c.want.value));
        else
            EXPECT_EQ(open.record[1], static_cast<int32_t>(c.want.value));
        // The slider may stand beside the value: 3.3 stays in the record while the thumb sits at
        // position 2, which means 3.0. Moving the thumb must not write its own radius back.
        EXPECT_EQ(sliderOf(*open.dialog, c.kind->sliderId).value[0], c.wantSlider);
    }
}

// `position` is the slider's own value. For the radius dialogs that is a step on an uneven scale,
// not a number of pixels.
struct SliderCase {
    const DialogKind* kind;
    int32_t position;
    const char* wantText;
};

TEST(FilterDialogTables, SliderPositionsGiveTheEditsTexts) {
    // Examples on the Gaussian scale: position 15 is 2 + 15 / 2 = 9.5, position 57 is 50 + 2 = 52,
    // and position 82 is 100 + 10 = 110. For whole-number dialogs position and text are the same
    // number.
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
        // One key is one position, so the count is the distance from the minimum: posterise needs
        // 255 - 2 = 253 keys, and sharp edge at 1 needs none after Home.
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
        // Exact comparison works here because every radius in the table is a whole or a half
        // number, which a float holds without rounding.
        EXPECT_EQ(sliderToRadius(r.position), r.radius) << r.position;
        EXPECT_EQ(gaussSliderToRadius(r.position), r.gauss) << r.position;
    }
    // The way back truncates and stops at both ends: 1.5 lies below the smallest radius and gives
    // 0, 3.3 gives (3.3 - 2) * 2 = 2.6 and so 2, and 80 lies above 50 and gives 56.
    EXPECT_EQ(radiusToSliderPos(1.5f), 0);
    EXPECT_EQ(radiusToSliderPos(3.3f), 2);
    EXPECT_EQ(radiusToSliderPos(49.9f), 55);
    EXPECT_EQ(radiusToSliderPos(80.0f), 56);
    EXPECT_EQ(gaussRadiusToSliderPos(75.0f), 68);  // 12.5 + 56 truncated
    // From 100 upward ten pixels make one position, so 105 lies halfway between 81 (100) and 82
    // (110) and truncates to 81.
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
    // For the radius dialogs the range is in slider positions, 0 to 121 or 0 to 56, while the text
    // is in pixels with one decimal. For the others the slider's range is the value's own range.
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
        // The controls these dialogs share: 1 is OK, 2 Cancel, 3009 the preview switch and 3010
        // the reset button.
        for (int id : {1, 2, 3009, 3010}) EXPECT_NE(dialogItem(*open.dialog, id), nullptr) << id;
        EXPECT_EQ(buttonOf(*open.dialog, 3010).text(), "初期設定");
        // The family table agrees with the dialog's record.
        const FilterFamilyRow* family = findFilterFamily(w.kind->templateId);
        // The lines below read through the pointer, so a missing row has to end the test here.
        ASSERT_NE(family, nullptr);
        EXPECT_STREQ(family->className, w.kind->name);
        // Tag and record size stand both in the family table and in the dialog's own record
        // description; a change to one without the other fails here.
        EXPECT_EQ(family->tag, w.kind->sheet().record.tag());
        EXPECT_EQ(family->recordBytes, w.kind->sheet().record.recordBytes());
        // Opening must not apply anything: the preview starts switched off, and filling the
        // controls does not count as an edit.
        EXPECT_TRUE(open.command.log.empty());
    }
}

// The edit and slider ids the filter dialogs' control tables give, written out from those
// tables: outside checks, help hit tests and object names find the controls by them.
enum IdKind { kEdit, kSlider };
// One id with the kind it must have. An id may occur in several dialogs and then has to be of the
// same kind in all of them.
struct ControlIdRow {
    int id;
    IdKind kind;
};
// The kind cannot be worked out from the number: slider 3016 comes before its edit 3017, but edit
// 3423 comes before slider 3424. Some edits, such as 3345 and 3346, have no slider. The order of
// the rows does not matter, since each is looked up by id.
constexpr ControlIdRow kControlIds[] = {
    {3016, kSlider}, {3017, kEdit},   {3028, kSlider}, {3029, kEdit},   {3032, kSlider},
    {3033, kEdit},   {3039, kSlider}, {3040, kEdit},   {3046, kSlider}, {3047, kEdit},
    {3058, kSlider}, {3059, kEdit},   {3080, kSlider}, {3081, kEdit},   {3083, kSlider},
    {3084, kEdit},   {3089, kSlider}, {3090, kEdit},   {3091, kSlider}, {3092, kEdit},
    {3102, kSlider}, {3103, kEdit},   {3111, kSlider}, {3112, kEdit},   {3117, kSlider},
    {3118, kSlider}, {3119, kEdit},   {3122, kSlider}, {3123, kEdit},   {3124, kSlider},
    {3125, kEdit},   {3131, kSlider}, {3132, kEdit},   {3138, kSlider}, {3139, kEdit},
    {3141, kSlider}, {3142, kEdit},   {3150, kEdit},   {3152, kEdit},   {3160, kSlider},
    {3161, kEdit},   {3163, kSlider}, {3164, kEdit},   {3168, kSlider}, {3169, kEdit},
    {3172, kSlider}, {3173, kEdit},   {3177, kSlider}, {3178, kEdit},   {3179, kSlider},
    {3180, kEdit},   {3181, kSlider}, {3182, kEdit},   {3184, kSlider}, {3185, kEdit},
    {3186, kSlider}, {3187, kEdit},   {3192, kSlider}, {3193, kEdit},   {3194, kSlider},
    {3195, kEdit},   {3198, kSlider}, {3199, kEdit},   {3202, kSlider}, {3203, kEdit},
    {3204, kSlider}, {3205, kEdit},   {3210, kSlider}, {3211, kEdit},   {3213, kSlider},
    {3214, kEdit},   {3215, kSlider}, {3216, kEdit},   {3217, kSlider}, {3218, kEdit},
    {3221, kSlider}, {3222, kEdit},   {3223, kSlider}, {3224, kEdit},   {3225, kSlider},
    {3226, kEdit},   {3227, kSlider}, {3228, kEdit},   {3234, kSlider}, {3235, kEdit},
    {3238, kSlider}, {3239, kEdit},   {3240, kSlider}, {3241, kEdit},   {3245, kSlider},
    {3246, kEdit},   {3253, kSlider}, {3254, kEdit},   {3255, kSlider}, {3256, kEdit},
    {3257, kSlider}, {3258, kEdit},   {3261, kSlider}, {3262, kEdit},   {3263, kEdit},
    {3267, kSlider}, {3268, kEdit},   {3269, kSlider}, {3270, kEdit},   {3271, kSlider},
    {3272, kEdit},   {3274, kSlider}, {3275, kEdit},   {3276, kSlider}, {3277, kEdit},
    {3279, kSlider}, {3280, kEdit},   {3282, kSlider}, {3283, kEdit},   {3285, kSlider},
    {3286, kEdit},   {3295, kSlider}, {3296, kEdit},   {3298, kSlider}, {3299, kEdit},
    {3303, kSlider}, {3304, kEdit},   {3318, kEdit},   {3345, kEdit},   {3346, kEdit},
    {3356, kEdit},   {3359, kEdit},   {3360, kEdit},   {3366, kSlider}, {3367, kEdit},
    {3423, kEdit},   {3424, kSlider}, {3435, kEdit},   {3436, kSlider}, {3438, kEdit},
    {3439, kSlider}, {3441, kEdit},   {3442, kSlider}, {3443, kEdit},   {3444, kSlider},
    {3447, kEdit},   {3448, kSlider}, {3452, kEdit},   {3453, kSlider}, {3462, kEdit},
    {3463, kSlider}, {3464, kEdit},   {3465, kSlider}, {3467, kEdit},   {3470, kEdit},
    {3471, kSlider}, {3472, kEdit},   {3473, kSlider}, {3482, kEdit},   {3483, kSlider},
    {3485, kEdit},   {3486, kSlider}, {3488, kEdit},   {3489, kSlider}, {3491, kEdit},
    {3492, kSlider}, {3495, kEdit},   {3496, kSlider}, {3497, kEdit},   {3498, kSlider},
    {3501, kEdit},   {3502, kSlider}, {3510, kEdit},   {3511, kSlider}, {3512, kEdit},
    {3513, kSlider}, {3520, kEdit},   {3521, kSlider}, {3522, kEdit},   {3523, kSlider},
    {3531, kEdit},   {3532, kSlider}, {3542, kEdit},   {3543, kSlider}, {3544, kEdit},
    {3545, kSlider}, {3548, kEdit},   {3549, kSlider}, {3550, kEdit},   {3551, kSlider},
    {3552, kEdit},   {3553, kSlider}, {3554, kEdit},   {3555, kSlider}, {3560, kEdit},
    {3561, kSlider}, {3572, kSlider}, {3573, kEdit},   {3581, kEdit},   {3582, kSlider},
    {3583, kEdit},   {3584, kSlider}, {3587, kEdit},   {3588, kSlider}, {3590, kEdit},
    {3591, kSlider}, {3592, kEdit},   {3593, kSlider}, {3594, kEdit},   {3595, kSlider},
    {3603, kEdit},   {3604, kSlider}, {3780, kEdit},   {3781, kSlider}, {3782, kEdit},
    {3783, kSlider}, {3792, kEdit},   {3793, kSlider}, {3794, kEdit},   {3795, kSlider},
    {3801, kEdit},   {3802, kSlider}, {3811, kEdit},   {3812, kSlider}, {3821, kEdit},
    {3822, kSlider}, {3832, kEdit},   {3833, kSlider}, {3834, kEdit},   {3835, kSlider},
    {3840, kEdit},   {3841, kSlider}, {3842, kEdit},   {3843, kSlider}, {3850, kEdit},
    {3851, kSlider}, {3852, kEdit},   {3853, kSlider}, {3860, kEdit},   {3861, kSlider},
    {3901, kEdit},   {3902, kSlider}, {3904, kEdit},   {3905, kSlider}, {3920, kEdit},
    {3921, kSlider}, {3922, kEdit},   {3923, kSlider}, {3924, kEdit},   {3925, kSlider},
};

// Every dialog of the Filter menu, opened through its command as the menu opens it: each id of
// the table is a control of its kind (an edit or a slider) wherever it occurs, and occurs; each
// dialog has one default button.
TEST(FilterDialogTables, EveryDialogsEditAndSliderIdsAreTheTables) {
    // Comes before the first runModal, so that the dialogs' makers are in place when the commands
    // open them.
    registerFilterDialogMakers();
    std::map<int, std::set<std::string>> found;  // id: "edit", "slider" or the class met
    // Gathers into one map over all dialogs. Because the value is a set, an id that is an edit in
    // one dialog and a slider in another ends up with two entries and fails the comparison below.
    auto collect = [&found](QWidget& dialog, const std::string& name) {
        for (QWidget* w : dialog.findChildren<QWidget*>()) {
            bool number = false;
            const int id = w->objectName().toInt(&number);
            // A control's object name is its id in decimal. Widgets with other names or none fail
            // the conversion, and the range leaves out the shared small ids such as 1 and 2.
            if (!number || id < 3000 || id > 3999) continue;
            // Any other kind is stored with its class and the dialog it was met in, so a failure
            // shows where to look.
            found[id].insert(dynamic_cast<FCustomSimpleSlider*>(w) ? "slider"
                             : qobject_cast<QLineEdit*>(w)
                                 ? "edit"
                                 : std::string(w->metaObject()->className()) + " in " + name);
        }
    };
    int opened = 0;
    for (const FilterDialogCommandRow& row : filterDialogCommands()) {
        std::unique_ptr<CFilterBase> command = createFilter(row.commandId);
        ASSERT_NE(command, nullptr) << row.commandClass;
        bool seen = false;
        // runModal blocks until the dialog closes, so the inspection is queued beforehand and runs
        // inside the dialog's own event loop. The captured locals are still alive then, because
        // this loop pass is waiting in runModal.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // Without a modal dialog `seen` stays false, and the check after runModal reports the
            // command by name.
            if (!dialog) return;
            seen = true;
            collect(*dialog, row.commandClass);
            // Return's button: one, and no stray control of an unfilled table row.
            int defaults = 0;
            // isDefault() adds 0 or 1, so both a missing default button and a second one are
            // caught.
            for (QPushButton* b : dialog->findChildren<QPushButton*>()) defaults += b->isDefault();
            EXPECT_EQ(defaults, 1) << row.commandClass << " default buttons";
            // Closes the dialog as Cancel does, which lets runModal return; without it the test
            // would hang on the first dialog.
            dialog->reject();
        });
        command->runModal();
        EXPECT_TRUE(seen) << row.commandClass << " opened no dialog";
        opened += seen;
    }
    // The fractal dialog runs from its own command, outside the parameter dialogs' rows.
    FilterFractalDlg fractal;
    collect(fractal, "FilterFractalDlg");
    // A floor rather than an exact count: it catches a command list that has come out nearly
    // empty, which the loop alone would pass without complaint.
    EXPECT_GT(opened, 60);
    for (const ControlIdRow& r : kControlIds) {
        const auto it = found.find(r.id);
        if (it == found.end()) {
            // Reports the id and goes on, so one run lists every missing id, and the end iterator
            // is never read below.
            ADD_FAILURE() << r.id << " is in no filter dialog";
            continue;
        }
        // Compared with a set of exactly one entry, so a mixed id fails even if one of its kinds
        // is the right one.
        const std::set<std::string> want{r.kind == kEdit ? "edit" : "slider"};
        EXPECT_EQ(it->second, want)
            << r.id << " should be " << (r.kind == kEdit ? "an edit" : "a slider");
    }
}

TEST(FilterDialogTables, FamilyTableCounts) {
    // Has to refer to the table itself and not to a copy, since the last check compares the
    // address of each row with the pointer findFilterFamily returns.
    const auto rows = filterFamilyTable();
    EXPECT_EQ(rows.size(), 78u);
    int platform = 0, okFlagClear = 0;
    for (const FilterFamilyRow& row : rows) {
        // Platform rows are counted apart and never reach the second test, so the 16 covers only
        // the other rows whose storesOnOk is false.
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
