// The torn paper, shake, glass and stained glass dialogs: the glass dialog's per-type layout,
// ranges, start values and its reset that keeps the type; the paper colour taken from the second
// drawing colour; typed values held to their ranges.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>

#include "filters/third/commands/filter_pileup_command.h"
#include "tests/ui/filter_dialogs/filter_dialog_rig.h"
#include "ui/filter_dialogs/dialogs/glass_paper_dialogs.h"

using namespace filterdialogtest;

namespace {

// Opens the glass, torn paper, shake and stained glass dialogs through one template rig and checks
// what typing, choosing and resetting write into their records. The rig starts from a given record
// or, without one, from the dialog's defaults, and sets the static last-previewed copy to the
// defaults before the dialog is built. Word 0 of a record is its tag, which the recorded preview
// strings leave out. In the glass record word 1 is the type, which decides the value groups shown,
// their ranges and their start values; the block test applies those ranges without a dialog.
template <class Dialog>
struct OpenGlass {
    // Members are built in the order of declaration, so the record must stand before the command,
    // whose constructor takes record.size(). Destruction runs the other way round, so the dialog
    // goes before the record and command it was given.
    std::vector<int32_t> record;
    RecordingCommand command;
    std::unique_ptr<Dialog> dialog;
    explicit OpenGlass(std::vector<int32_t> start = {})
        : record(start.empty() ? std::vector<int32_t>(Dialog::dialogTable().record.defaults.begin(),
                                                      Dialog::dialogTable().record.defaults.end())
                               : std::move(start)),
          command(Dialog::kTemplate, record.size()) {
        std::ranges::copy(Dialog::dialogTable().record.defaults, Dialog::lastPreviewed().begin());
        dialog = std::make_unique<Dialog>(command, record);
        dialog->show();
    }
    // Switching the preview on can itself send a preview; draining the command here leaves only
    // those of the steps that follow.
    void previewOn() {
        click(buttonOf(*dialog, 3009));
        command.take();
    }
};

// Which value groups show, with their labels and slider ranges.
struct GlassShown {
    std::string label;
    int32_t minimum, maximum;
    bool operator==(const GlassShown&) const = default;
};
std::vector<GlassShown> glassShownGroups(QWidget& dialog) {
    std::vector<GlassShown> out;
    // The ids run in threes: label, edit field, slider, as in 3481, 3482 and 3483. A group counts
    // as shown by its label, and its edit field must then be visible too. isVisible() is true only
    // inside a shown dialog, which the rig's constructor sees to.
    for (int label : {3481, 3484, 3487, 3490}) {
        if (!dialogItem(dialog, label)->isVisible()) continue;
        EXPECT_TRUE(dialogItem(dialog, label + 1)->isVisible());
        const FCustomSimpleSlider& slider = sliderOf(dialog, label + 2);
        out.push_back({qobject_cast<QLabel*>(dialogItem(dialog, label))->text().toStdString(),
                       slider.minimum, slider.maximum});
    }
    return out;
}

TEST(FilterGlassDialog, EachTypeShowsItsValuesAndWritesItsStartValues) {
    struct GlassRow {
        int type;
        std::vector<GlassShown> shown;
        std::vector<int32_t> values;  // value1 .. value4 after choosing the type from type 0
    };
    // Values that a type does not show are written as 0, so nothing of the former type stays
    // behind in the record.
    const GlassRow rows[] = {
        {1, {{"ｻｲｽﾞ", 10, 400}}, {50, 0, 0, 0}},
        {2, {{"ｻｲｽﾞ", 10, 400}, {"曲率", 1, 100}}, {50, 30, 0, 0}},
        {3, {{"ｻｲｽﾞ", 10, 400}, {"回転角度", -360, 360}, {"倍率", 1, 10}}, {50, 180, 3, 0}},
        {4,
         {{"ｻｲｽﾞ", 10, 400}, {"回転角度", -180, 180}, {"倍率", 1, 10}, {"周期数", 1, 10}},
         {50, 90, 3, 4}},
        {5, {{"揺らぎ", 1, 100}, {"強さ", 1, 100}}, {15, 15, 0, 0}},
        {6, {{"揺らぎ", 1, 100}, {"強さ", 1, 100}}, {30, 20, 0, 0}},
        {7, {{"密度", 1, 100}, {"強さ", 1, 100}}, {25, 25, 0, 0}},
        {8, {{"波数", 2, 50}, {"強さ", 1, 100}}, {20, 15, 0, 0}},
    };
    for (const GlassRow& r : rows) {
        SCOPED_TRACE(r.type);
        OpenGlass<FilterGlassDlg> open;
        EXPECT_EQ(glassShownGroups(*open.dialog), (std::vector<GlassShown>{{"ｻｲｽﾞ", 10, 400}}));
        open.previewOn();
        // The button of type t has the id 3988 + t, so 3991 is type 3 and 3996 is type 8.
        click(buttonOf(*open.dialog, 3988 + r.type));
        EXPECT_EQ(glassShownGroups(*open.dialog), r.shown);
        // The first two words are the tag and the type; the four values follow from word 2.
        EXPECT_EQ(std::vector<int32_t>(open.record.begin() + 2, open.record.end()), r.values);
        EXPECT_EQ(open.command.take().size(), 1u);  // one preview for the change of type
        for (int t = 0; t < 9; ++t)
            EXPECT_EQ(buttonOf(*open.dialog, 3988 + t).isChecked(), t == r.type);
    }
}

TEST(FilterGlassDialog, TypedValuesFollowTheTypesRanges) {
    // Type 8 with its start values 20 and 15, whose first value runs from 2 to 50.
    OpenGlass<FilterGlassDlg> open({3480, 8, 20, 15, 0, 0});
    EXPECT_EQ(open.dialog->windowTitle(), "ｶﾞﾗｽ風");
    QLineEdit& waves = editOf(*open.dialog, 3482);
    typeOver(waves, "1");
    EXPECT_EQ(open.record[2], 2);
    EXPECT_EQ(sliderOf(*open.dialog, 3483).value[0], 2);
    // The field drops the third character, so the text stays 99 while the record is held to 50:
    // the text is not rewritten to the limit.
    typeOver(waves, "999");
    EXPECT_EQ(waves.text(), "99");  // two characters for the wave count
    EXPECT_EQ(open.record[2], 50);
    // The swirl's angle takes a sign and four characters.
    click(buttonOf(*open.dialog, 3991));
    // The sign does not count against the four characters, so -500 arrives whole and is then held
    // to the lower limit of -360.
    typeOver(editOf(*open.dialog, 3485), "-500");
    EXPECT_EQ(open.record[3], -360);
    EXPECT_EQ(sliderOf(*open.dialog, 3486).value[0], -360);
}

TEST(FilterGlassDialog, ChoosingATypeAgainGivesItsStartValues) {
    OpenGlass<FilterGlassDlg> open;
    click(buttonOf(*open.dialog, 3991));  // swirl
    typeOver(editOf(*open.dialog, 3482), "120");
    typeOver(editOf(*open.dialog, 3485), "45");
    // Type 3 is already chosen, so the typed 120 and 45 must survive. The start values come back
    // only after a change to another type, as the steps below show: 50, 180, 3, 0.
    click(buttonOf(*open.dialog, 3991));  // the same type: nothing
    EXPECT_EQ(open.record, (std::vector<int32_t>{3480, 3, 120, 45, 3, 0}));
    EXPECT_TRUE(buttonOf(*open.dialog, 3991).isChecked());
    click(buttonOf(*open.dialog, 3990));  // sphere
    click(buttonOf(*open.dialog, 3991));
    EXPECT_EQ(open.record, (std::vector<int32_t>{3480, 3, 50, 180, 3, 0}));
}

TEST(FilterGlassDialog, ResetKeepsTheType) {
    // Type 8 shows two values, yet the record also carries 7 and 9 in the two it hides. The reset
    // must clear those to 0 as well as bring back 20 and 15.
    OpenGlass<FilterGlassDlg> open({3480, 8, 33, 44, 7, 9});
    open.previewOn();
    click(buttonOf(*open.dialog, 3010));
    EXPECT_EQ(open.record, (std::vector<int32_t>{3480, 8, 20, 15, 0, 0}));
    EXPECT_EQ(open.command.take(), (std::vector<std::string>{"preview 8 20 15 0 0"}));
    EXPECT_TRUE(buttonOf(*open.dialog, 3996).isChecked());
    EXPECT_EQ(editOf(*open.dialog, 3482).text(), "20");
}

TEST(FilterGlassDialog, LoadedBlocksAreCheckedAgainstTheirTypesRanges) {
    struct GlassRow {
        const char* why;
        std::vector<int32_t> fields;
        bool taken;
    };
    // The limits depend on the type in word 1: an angle of -360 passes for type 3, while 181 fails
    // for type 4. Type 0 checks only its first value, so even 1 << 30 passes in a hidden one.
    const GlassRow rows[] = {
        {"defaults", {3480, 0, 50, 0, 0, 0}, true},
        {"a value the type does not show takes anything", {3480, 0, 50, -9999, 77, 1 << 30}, true},
        {"block size below", {3480, 1, 9, 0, 0, 0}, false},
        {"wave count above", {3480, 8, 51, 15, 0, 0}, false},
        {"zigzag angle beyond 180", {3480, 4, 50, 181, 3, 4}, false},
        {"swirl angle within 360", {3480, 3, 50, -360, 1, 0}, true},
        {"zigzag period 0", {3480, 4, 50, 90, 3, 0}, false},
        {"type 9", {3480, 9, 50, 0, 0, 0}, false},
        {"another tag", {3481, 0, 50, 0, 0, 0}, false},
    };
    const FilterRecordTable& sheet = FilterGlassDlg::dialogTable().record;
    for (const GlassRow& r : rows) {
        SCOPED_TRACE(r.why);
        std::vector<uint8_t> bytes;
        for (int32_t f : r.fields)
            for (int shift = 0; shift < 32; shift += 8)
                bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(f) >> shift));
        // The record starts from the defaults, so a refused block can be shown to leave it
        // untouched.
        std::vector<int32_t> record(sheet.defaults.begin(), sheet.defaults.end());
        EXPECT_EQ(loadFilterRecord(sheet, record, bytes), r.taken);
        EXPECT_EQ(record, r.taken
                              ? r.fields
                              : std::vector<int32_t>(sheet.defaults.begin(), sheet.defaults.end()));
    }
}

TEST(FilterPileupDialog, ThePaperIsTheSecondColourUntilReset) {
    const RecordColour red{0xFFFF, 0, 0, 0xFFFF};
    // The drawing colours are static and set before the dialog is built, because opening it must
    // replace the two zero colour words of the start record with the second colour.
    CFilterPileup::drawingColours() = {kRecordBlack, red};
    OpenGlass<FilterPileupDlg> open({3500, 2, 30, 1, 0, 0});
    EXPECT_EQ(recordColourAt(open.record, 4), red);
    EXPECT_EQ(qobject_cast<QComboBox*>(dialogItem(*open.dialog, 3500))->currentText(), "三角");
    EXPECT_TRUE(buttonOf(*open.dialog, 3503).isChecked());
    typeOver(editOf(*open.dialog, 3501), "3");
    EXPECT_EQ(open.record[2], 6);
    open.previewOn();
    click(buttonOf(*open.dialog, 3010));
    // The reset writes 0 and 0xFFFF0000 into the colour words although the second drawing colour
    // is still red, so that colour is taken on opening but not on reset.
    EXPECT_EQ(open.record,
              (std::vector<int32_t>{3500, 0, 24, 0, 0, static_cast<int32_t>(0xFFFF0000u)}));
    EXPECT_EQ(open.command.take().size(), 1u);
    EXPECT_FALSE(buttonOf(*open.dialog, 3503).isChecked());
    // Both static colours go back to black so that the red does not reach later tests.
    CFilterPileup::drawingColours() = {kRecordBlack, kRecordBlack};
}

TEST(FilterShakeAndStainedGlassDialogs, TypedValuesAreHeldToTheirRanges) {
    {
        OpenGlass<FilterShakeDlg> open;
        typeOver(editOf(*open.dialog, 3495), "80");  // stored; the engine takes 50
        EXPECT_EQ(open.record[1], 80);
        typeOver(editOf(*open.dialog, 3497), "0");
        EXPECT_EQ(open.record[2], 1);
        click(buttonOf(*open.dialog, 3010));
        EXPECT_EQ(open.record, (std::vector<int32_t>{3495, 16, 40}));
    }
    {
        OpenGlass<FilterStainedGlassDlg> open;
        EXPECT_EQ(open.dialog->windowTitle(), "ｽﾃﾝﾄﾞｸﾞﾗｽ風");
        typeOver(editOf(*open.dialog, 3472), "0");  // pieces meet without leading
        EXPECT_EQ(open.record[2], 0);
        // The upper limit of word 1 is 300. The value is typed before the preview is switched on,
        // and the preview string further down shows that it and the 0 are still in the record
        // after the button click.
        typeOver(editOf(*open.dialog, 3470), "999");
        EXPECT_EQ(open.record[1], 300);
        open.previewOn();
        click(buttonOf(*open.dialog, 3474));
        EXPECT_EQ(open.command.take(), (std::vector<std::string>{"preview 300 0 1"}));
    }
}

}  // namespace
