// The dialogs of lists, radio buttons and check boxes: the user's choices preview once each,
// the dialog's own selections nothing, reset on the outline list always previews once, and the
// dialogs without a reset button.
#include <gtest/gtest.h>

#include <QComboBox>

#include "tests/ui/filter_dialogs/filter_dialog_rig.h"
#include "ui/filter_dialogs/dialogs/choice_dialogs.h"

using namespace filterdialogtest;

namespace {

// Opens one choice dialog on a given record with a logging command behind it. The members are
// built in the order declared: the record first, since the command needs its size, and the dialog
// last, so it is also destroyed before the two objects it was given.
template <class Dialog>
struct ChoiceRig {
    std::vector<int32_t> record;
    RecordingCommand command;
    // A pointer, so that the dialog can be created in the constructor body, after the last
    // previewed record has been set.
    std::unique_ptr<Dialog> dialog;
    explicit ChoiceRig(std::vector<int32_t> start)
        : record(std::move(start)), command(Dialog::kTemplate, record.size()) {
        // That record is reached through the class and outlives a dialog, so it is set to the
        // defaults here to keep one test from influencing the next.
        std::ranges::copy(Dialog::dialogTable().record.defaults, Dialog::lastPreviewed().begin());
        dialog = std::make_unique<Dialog>(command, record);
        dialog->show();
    }
    void previewOn() {
        click(buttonOf(*dialog, 3009));
        // Drops whatever switching the preview on has logged, so a test sees only its own actions.
        command.take();
    }
};

TEST(FilterChoiceDialogs, OutlineListPicksPreviewAndResetAlwaysPreviewsOnce) {
    ChoiceRig<FilterOutlineSamplingDlg> rig({3300, 3});
    auto* list = qobject_cast<QComboBox*>(dialogItem(*rig.dialog, 3301));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), 6);
    EXPECT_EQ(list->itemText(5), "ﾀｲﾌﾟ6");
    EXPECT_EQ(list->currentIndex(), 3);
    // Selecting entry 3 while opening is the dialog's own doing and must not count as a choice.
    EXPECT_TRUE(rig.command.log.empty());
    rig.previewOn();
    list->setFocus();
    // A real key press, so the list reports a user's choice: entry 3 becomes 4.
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(rig.command.take(), (std::vector<std::string>{"preview 4"}));
    click(buttonOf(*rig.dialog, 3010));
    EXPECT_EQ(rig.command.take(), (std::vector<std::string>{"preview 0"}));
    EXPECT_EQ(list->currentIndex(), 0);
    // Already at the default: the cleared tag still makes it one preview.
    click(buttonOf(*rig.dialog, 3010));
    EXPECT_EQ(rig.command.take(), (std::vector<std::string>{"preview 0"}));
}

// Noise opens with both fields at 1, so radio 3128 and check box 3129 are on. Clicking 3129 clears
// field 2, and 3127 then sets field 1 to 0, each with its own preview.
TEST(FilterChoiceDialogs, ScratchNoiseAndSolarisationHaveNoResetAndPreviewEachChoice) {
    ChoiceRig<FilterScratchnoiseDlg> noise({3126, 1, 1});
    EXPECT_EQ(dialogItem(*noise.dialog, 3010), nullptr);
    EXPECT_TRUE(buttonOf(*noise.dialog, 3128).isChecked());
    EXPECT_FALSE(buttonOf(*noise.dialog, 3127).isChecked());
    EXPECT_TRUE(buttonOf(*noise.dialog, 3129).isChecked());
    noise.previewOn();
    click(buttonOf(*noise.dialog, 3129));
    click(buttonOf(*noise.dialog, 3127));
    EXPECT_EQ(noise.command.take(), (std::vector<std::string>{"preview 1 0", "preview 0 0"}));

    ChoiceRig<FilterSolarizationDlg> solar({3250, 0});
    EXPECT_EQ(dialogItem(*solar.dialog, 3010), nullptr);
    EXPECT_EQ(solar.dialog->windowTitle(), "ｿﾗﾘｾﾞｰｼｮﾝ");
    solar.previewOn();
    click(buttonOf(*solar.dialog, 3252));
    // The radio button is already chosen, so this click must not add a second preview.
    click(buttonOf(*solar.dialog, 3252));
    EXPECT_EQ(solar.command.take(), (std::vector<std::string>{"preview 1"}));
    EXPECT_FALSE(buttonOf(*solar.dialog, 3251).isChecked());
}

}  // namespace
