// A slider with a list: the two-tone threshold's controls follow the type while the threshold
// stays in the record and its comparison; reset brings them back.
#include <gtest/gtest.h>

#include <QComboBox>

#include "tests/ui/filter_dialogs/filter_dialog_rig.h"
#include "ui/filter_dialogs/dialogs/slider_list_dialogs.h"

using namespace filterdialogtest;

namespace {

// Field 1 is the threshold and field 2 the type. The dialog writes straight into this vector, so
// record and command are declared before it and outlive it.
TEST(FilterSliderListDialogs, TwoToneThresholdFollowsTheType) {
    std::vector<int32_t> record{3570, 100, 1};
    RecordingCommand command(246, 3);
    // The last previewed values belong to the class and not to one dialog, so they are set here to
    // a known start.
    std::ranges::copy(FilterNichiDlg::dialogTable().record.defaults,
                      FilterNichiDlg::lastPreviewed().begin());
    FilterNichiDlg dialog(command, record);
    dialog.show();
    const auto enabled = [&] {
        std::vector<bool> out;
        for (int id : {3571, 3572, 3573}) out.push_back(dialogItem(dialog, id)->isEnabled());
        return out;
    };
    EXPECT_EQ(enabled(), (std::vector<bool>{false, false, false}));  // error diffusion
    auto* list = qobject_cast<QComboBox*>(dialogItem(dialog, 3574));
    click(buttonOf(dialog, 3009));
    command.take();
    list->setFocus();
    // One step up the list takes the type from 1 to 0, which previews at once and enables the
    // threshold.
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(command.take(), (std::vector<std::string>{"preview 100 0"}));
    EXPECT_EQ(enabled(), (std::vector<bool>{true, true, true}));
    typeOver(editOf(dialog, 3573), "300");
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(enabled(), (std::vector<bool>{false, false, false}));
    // The typed 300 was held to 254, and it stays there although type 1 has disabled its controls
    // again.
    EXPECT_EQ(record, (std::vector<int32_t>{3570, 254, 1}));
    command.take();
    click(buttonOf(dialog, 3010));
    // Reset gives threshold 128 and type 0 in a single preview.
    EXPECT_EQ(command.take(), (std::vector<std::string>{"preview 128 0"}));
    EXPECT_EQ(enabled(), (std::vector<bool>{true, true, true}));
}

// Opening must carry the record into the controls: 70 into the density edit, and 5 into the choice
// of the list's entry.
TEST(FilterSliderListDialogs, AddNoiseOpensWithItsListAndDensity) {
    std::vector<int32_t> record{3130, 70, 5};
    RecordingCommand command(240, 3);
    FilterNoiseDlg dialog(command, record);
    dialog.show();
    auto* list = qobject_cast<QComboBox*>(dialogItem(dialog, 3133));
    EXPECT_EQ(list->count(), 8);
    EXPECT_EQ(list->currentText(), "ｼｱﾝ");
    EXPECT_EQ(editOf(dialog, 3132).text(), "70");
    EXPECT_EQ(sliderOf(dialog, 3131).maximum, 100);
    EXPECT_EQ(dialog.windowTitle(), "ﾉｲｽﾞを加える");
}

}  // namespace
