// The preview protocol every filter dialog shares, on the real controls of the posterisation and
// Gaussian dialogs over a command that records each apply.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/ui/filter_dialogs/filter_dialog_rig.h"
#include "ui/filter_dialogs/dialogs/blur_radius_dialogs.h"
#include "ui/filter_dialogs/dialogs/single_slider_dialogs.h"

using namespace filterdialogtest;

namespace {

// Runs several filter dialogs through the shared preview protocol and checks what reaches a
// recording command. ProtocolRig holds the parameter record, the command and the dialog: control
// events go in at the dialog, edits come out in the record, and applies come out as log lines such
// as "preview 16" or "takeback". The members are declared in order of dependence, since the
// command needs the record's size and the dialog works on both and so must be destroyed first.
// lastPreviewed() belongs to the dialog class, not to one dialog, so it is set to the defaults
// before each dialog is built.
template <class Dialog>
struct ProtocolRig {
    std::vector<int32_t> record;
    RecordingCommand command;
    std::unique_ptr<Dialog> dialog;

    explicit ProtocolRig(std::vector<int32_t> start = {})
        : record(start.empty() ? defaults() : start), command(Dialog::kTemplate, record.size()) {
        std::ranges::copy(defaults(), Dialog::lastPreviewed().begin());
        dialog = std::make_unique<Dialog>(command, record);
        dialog->show();
    }
    static std::vector<int32_t> defaults() {
        const auto d = Dialog::dialogTable().record.defaults;
        return {d.begin(), d.end()};
    }
    QLineEdit& edit(int id) { return editOf(*dialog, id); }
    FCustomSimpleSlider& slider(int id) { return sliderOf(*dialog, id); }
    void clickId(int id) { click(buttonOf(*dialog, id)); }
    // Clicking the box logs a preview of its own; take() empties the log, so a test sees only what
    // its later steps cause.
    void previewOn() {
        clickId(FilterParamDialog::kPreviewId);
        command.take();
    }
};

using Posterisation = ProtocolRig<FilterPostalizationDlg>;
constexpr int kLevelsEdit = 3161;
constexpr int kLevelsSlider = 3160;

TEST(FilterParamDialog, OpensWithTheRecordAndAppliesNothing) {
    Posterisation rig({3159, 40});
    EXPECT_EQ(rig.edit(kLevelsEdit).text(), "40");
    EXPECT_EQ(rig.slider(kLevelsSlider).value[0], 40);
    EXPECT_FALSE(qobject_cast<QCheckBox*>(&buttonOf(*rig.dialog, 3009))->isChecked());
    EXPECT_TRUE(rig.command.log.empty());
}

TEST(FilterParamDialog, TypingPreviewsEachChangedValueAndMovesTheSlider) {
    Posterisation rig;
    rig.previewOn();
    typeOver(rig.edit(kLevelsEdit), "300");
    // 300 is above the range and gives the maximum; the edit keeps what was typed.
    EXPECT_EQ(rig.command.take(),
              (std::vector<std::string>{"preview 3", "preview 30", "preview 255"}));
    EXPECT_EQ(rig.edit(kLevelsEdit).text(), "300");
    EXPECT_EQ(rig.slider(kLevelsSlider).value[0], 255);
    // The record takes the limited value and not the typed text, so the two can differ.
    EXPECT_EQ(rig.record[1], 255);
    // A typed value below the range gives the minimum; the next key that keeps it previews not.
    typeOver(rig.edit(kLevelsEdit), "1");
    EXPECT_EQ(rig.command.take(), (std::vector<std::string>{"preview 2"}));
    QTest::keyClicks(&rig.edit(kLevelsEdit), "-");
    EXPECT_TRUE(rig.command.take().empty());
}

TEST(FilterParamDialog, DragPreviewsOnceAtTheReleaseWhileTheEditFollows) {
    Posterisation rig;
    rig.previewOn();
    std::vector<QString> texts;
    QObject::connect(&rig.edit(kLevelsEdit), &QLineEdit::textChanged,
                     [&](const QString& t) { texts.push_back(t); });
    FCustomSimpleSlider& slider = rig.slider(kLevelsSlider);
    dragThumb(slider, {60, 120, 200});
    // The thumb lands on the value under the pointer's pixel (200 give or take a pixel's worth).
    const int32_t landed = slider.value[0];
    EXPECT_NEAR(landed, 200, 1);
    // The log is read only after the release, so a single entry with the landed value rules out
    // previews of 60 and 120 on the way.
    EXPECT_EQ(rig.command.take(), (std::vector<std::string>{"preview " + std::to_string(landed)}));
    EXPECT_EQ(texts.size(), 3u);  // one text per move, none more at the release
    EXPECT_EQ(rig.edit(kLevelsEdit).text(), QString::number(landed));
    EXPECT_EQ(rig.record[1], landed);
}

TEST(FilterParamDialog, KeyStepPreviewsAsTypingDoes) {
    Posterisation rig;
    rig.previewOn();
    rig.slider(kLevelsSlider).setFocus();
    // No thumb is held, so each step is a whole change: 16 to 17, then 17 to 18, with a preview
    // for both.
    sliderKey(rig.slider(kLevelsSlider), Qt::Key_Right, 2);
    EXPECT_EQ(rig.command.take(), (std::vector<std::string>{"preview 17", "preview 18"}));
    EXPECT_EQ(rig.edit(kLevelsEdit).text(), "18");
}

TEST(FilterParamDialog, PreviewBoxPreviewsOnceWhenOnAndTakesBackWhenOff) {
    Posterisation rig;
    rig.clickId(FilterParamDialog::kPreviewId);
    EXPECT_EQ(rig.command.take(), (std::vector<std::string>{"preview 16"}));
    rig.clickId(FilterParamDialog::kPreviewId);
    EXPECT_EQ(rig.command.take(), (std::vector<std::string>{"takeback"}));
    // Switched on again with nothing changed: previews once more.
    rig.clickId(FilterParamDialog::kPreviewId);
    EXPECT_EQ(rig.command.take(), (std::vector<std::string>{"preview 16"}));
}

TEST(FilterParamDialog, ResetWithThePreviewOnPreviewsTheDefaultsOnce) {
    Posterisation rig({3159, 100});
    rig.previewOn();
    rig.clickId(FilterParamDialog::kResetId);
    // Reset moves both the edit and the slider, yet going from 100 to 16 must reach the command as
    // one preview, not one per control.
    EXPECT_EQ(rig.command.take(), (std::vector<std::string>{"preview 16"}));
    EXPECT_EQ(rig.edit(kLevelsEdit).text(), "16");
    EXPECT_EQ(rig.slider(kLevelsSlider).value[0], 16);
    // Reset on the defaults still shows them once.
    rig.clickId(FilterParamDialog::kResetId);
    EXPECT_EQ(rig.command.take(), (std::vector<std::string>{"preview 16"}));
}

TEST(FilterParamDialog, OkRunsOnceWithThePreviewOffAndNothingNewWithItOn) {
    {
        Posterisation rig;
        typeOver(rig.edit(kLevelsEdit), "8");
        EXPECT_TRUE(rig.command.take().empty());
        rig.clickId(1);
        EXPECT_EQ(rig.command.take(), (std::vector<std::string>{"preview 8"}));
        EXPECT_EQ(rig.command.ok, 1);
        EXPECT_EQ(rig.dialog->result(), QDialog::Accepted);
    }
    {
        Posterisation rig;
        rig.previewOn();
        typeOver(rig.edit(kLevelsEdit), "8");
        rig.command.take();
        rig.clickId(1);
        // Typing has already applied 8, so OK has nothing to run again and shows only in the ok
        // count.
        EXPECT_TRUE(rig.command.take().empty());
        EXPECT_EQ(rig.command.ok, 1);
    }
}

TEST(FilterParamDialog, CancelAndEscapeTakeThePreviewBack) {
    Posterisation rig;
    rig.previewOn();
    typeOver(rig.edit(kLevelsEdit), "9");
    rig.command.take();
    rig.clickId(2);
    EXPECT_EQ(rig.command.take(), (std::vector<std::string>{"takeback"}));
    EXPECT_EQ(rig.command.ok, 0);
    EXPECT_EQ(rig.dialog->result(), QDialog::Rejected);

    Posterisation escaped;
    // The preview box was not switched on in this dialog, and closing by Escape still sends a
    // takeback.
    QTest::keyClick(escaped.dialog.get(), Qt::Key_Escape);
    EXPECT_EQ(escaped.command.take(), (std::vector<std::string>{"takeback"}));
    EXPECT_FALSE(escaped.dialog->isVisible());
}

TEST(FilterParamDialog, GaussianDragGivesHalfPixelStepsAfterATypedTenth) {
    ProtocolRig<FilterShadingGaussDlg> rig;
    // Slider position p stands for 2 + p / 2, so 3.3 gives (3.3 - 2) * 2 = 2.6 and the thumb rests
    // at 2, while the record keeps 3.3.
    typeOver(rig.edit(3280), "3.3");
    EXPECT_EQ(rig.slider(3279).value[0], 2);  // 2.6 truncated
    EXPECT_FLOAT_EQ(filterFieldReal(rig.record[1]), 3.3f);
    rig.previewOn();
    // Position 3 is 2 + 3 / 2 = 3.5, so moving the thumb replaces the typed tenth with a half
    // step.
    dragThumb(rig.slider(3279), {3});
    EXPECT_EQ(rig.edit(3280).text(), "3.5");
    EXPECT_FLOAT_EQ(filterFieldReal(rig.record[1]), 3.5f);
    ASSERT_EQ(rig.command.log.size(), 1u);
}

TEST(FilterParamDialog, ExtraFieldsSurviveEditsAndResetWritesTheirDefaults) {
    ProtocolRig<FilterOilpictureDlg> oil({3167, 5, 2});
    typeOver(oil.edit(3169), "9");
    // 9 from the edit and one step left make 8 in record[1]; record[2] is not edited here and must
    // keep its 2 until Reset.
    sliderKey(oil.slider(3168), Qt::Key_Left);
    EXPECT_EQ(oil.record, (std::vector<int32_t>{3167, 8, 2}));
    oil.clickId(FilterParamDialog::kResetId);
    EXPECT_EQ(oil.record, (std::vector<int32_t>{3167, 5, 0}));

    ProtocolRig<FilterScratchDlg> scratch({3171, 12, 99});
    scratch.clickId(FilterParamDialog::kResetId);
    EXPECT_EQ(scratch.record, (std::vector<int32_t>{3171, 7, 3}));
}

}  // namespace
