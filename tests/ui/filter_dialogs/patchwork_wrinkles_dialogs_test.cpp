// Patchwork and wrinkles: the threshold's controls follow the mode, the shape's radio buttons,
// the one-character level edit and the pattern number's minimum.
#include <gtest/gtest.h>

#include <QComboBox>

#include "tests/ui/filter_dialogs/opened_dialog.h"
#include "ui/filter_dialogs/dialogs/patchwork_wrinkles_dialogs.h"

using namespace filterdialogtest;

namespace {

// Field 1 is the shape, field 3 the mode and field 4 the threshold. Modes 0 and 1 use the
// threshold and mode 2 does not, so only its controls change state while the value 40 stays in the
// record.
TEST(FilterPatchworkWrinklesDialogs, PatchworkThresholdFollowsTheMode) {
    OpenedFilterDialog<FilterPatchworkDlg> open({3108, 1, 16, 1, 40, 0, 1});
    const auto enabled = [&] {
        std::vector<bool> out;
        for (int id : {3116, 3117, 3318}) out.push_back(dialogItem(open.dialog, id)->isEnabled());
        return out;
    };
    EXPECT_EQ(enabled(), (std::vector<bool>{true, true, true}));  // black and white
    EXPECT_TRUE(buttonOf(open.dialog, 3110).isChecked());
    EXPECT_FALSE(buttonOf(open.dialog, 3109).isChecked());
    EXPECT_TRUE(buttonOf(open.dialog, 3115).isChecked());
    click(buttonOf(open.dialog, 3009));
    // Drops what switching the preview on logged, so the list below begins with the first change
    // of mode.
    open.command.take();
    pickListEntry(open.dialog, 3113, 2);
    EXPECT_EQ(enabled(), (std::vector<bool>{false, false, false}));
    pickListEntry(open.dialog, 3113, 0);
    EXPECT_EQ(enabled(), (std::vector<bool>{true, true, true}));
    // The two shape buttons exclude each other: this one sets field 1 back to 0.
    click(buttonOf(open.dialog, 3109));
    click(buttonOf(open.dialog, 3114));
    typeOver(editOf(open.dialog, 3318), "100");  // two characters: "10"
    // One entry for each change, in order, without the tag. Typing the threshold gives two, 1 and
    // then 10, because the third character is not accepted.
    EXPECT_EQ(open.command.take(),
              (std::vector<std::string>{"preview 1 16 2 40 0 1", "preview 1 16 0 40 0 1",
                                        "preview 0 16 0 40 0 1", "preview 0 16 0 40 1 1",
                                        "preview 0 16 0 1 1 1", "preview 0 16 0 10 1 1"}));
    // Reset: the first shape's button alone, and the threshold enabled again.
    pickListEntry(open.dialog, 3113, 3);
    // Shape 1 and mode 3 move the record away from its defaults, so that reset has both to undo.
    click(buttonOf(open.dialog, 3110));
    click(buttonOf(open.dialog, 3010));
    EXPECT_EQ(open.record, (std::vector<int32_t>{3108, 0, 16, 0, 50, 0, 0}));
    EXPECT_TRUE(buttonOf(open.dialog, 3109).isChecked());
    EXPECT_FALSE(buttonOf(open.dialog, 3110).isChecked());
    EXPECT_EQ(enabled(), (std::vector<bool>{true, true, true}));
}

// Each typed value goes to the record and to the slider whose id is one below the edit's. Values
// outside the range are held to it: 0 becomes 1 and 250 becomes 200.
TEST(FilterPatchworkWrinklesDialogs, WrinklesEditsAndSliders) {
    OpenedFilterDialog<FilterWrinklesDlg> open({3176, 30, 6, 1, 0});
    typeOver(editOf(open.dialog, 3182), "0");
    EXPECT_EQ(open.record[3], 1);
    typeOver(editOf(open.dialog, 3180), "12");  // one character
    // Only the 1 is accepted, so the level is 1 and not 12 cut to some maximum.
    EXPECT_EQ(open.record[2], 1);
    EXPECT_EQ(sliderOf(open.dialog, 3179).value[0], 1);
    typeOver(editOf(open.dialog, 3178), "250");
    EXPECT_EQ(open.record[1], 200);
    EXPECT_EQ(sliderOf(open.dialog, 3177).value[0], 200);
    typeOver(editOf(open.dialog, 3182), "77");
    EXPECT_EQ(sliderOf(open.dialog, 3181).value[0], 77);
    EXPECT_EQ(sliderOf(open.dialog, 3181).maximum, 100);
    // The button sets the last field to 1; the record below also shows that the earlier edits did
    // not disturb each other.
    click(buttonOf(open.dialog, 3351));
    EXPECT_EQ(open.record, (std::vector<int32_t>{3176, 200, 1, 77, 1}));
    EXPECT_EQ(open.dialog.windowTitle(), "しわ");
}

}  // namespace
