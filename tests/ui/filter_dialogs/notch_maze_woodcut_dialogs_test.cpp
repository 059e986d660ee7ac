// The notch dialog and the maze, line gradation, plaster and woodcut dialogs: typed values held
// to their ranges, the maze's colour-ratio controls following its check box, the woodcut's ink
// following its choice of drawing colour, and resets.
#include <gtest/gtest.h>

#include <QComboBox>

#include "filters/third/commands/filter_woodcut_command.h"
#include "tests/ui/filter_dialogs/filter_dialog_rig.h"
#include "ui/filter_dialogs/dialogs/maze_woodcut_dialogs.h"
#include "ui/filter_dialogs/dialogs/notch_dialog.h"

using namespace filterdialogtest;

namespace {

// A dialog of class Dialog open on `record`, its last-previewed record at the defaults.
template <class Dialog>
struct MazeOpen {
    // Declared before the other two members because the command takes its size from it and the
    // dialog edits it in place. The dialog, declared last, is destroyed first, while both are
    // still alive.
    std::vector<int32_t> record;
    RecordingCommand command;
    std::unique_ptr<Dialog> dialog;
    // An empty start means the class's own defaults. The command's size is read from record and
    // not from start, which may already have been moved from by then.
    explicit MazeOpen(std::vector<int32_t> start = {})
        : record(start.empty() ? std::vector<int32_t>(Dialog::dialogTable().record.defaults.begin(),
                                                      Dialog::dialogTable().record.defaults.end())
                               : std::move(start)),
          command(Dialog::kTemplate, record.size()) {
        // The last-previewed record is static, shared by every dialog of the class, so it is set
        // before each opening; otherwise an earlier test's previews would decide what counts as a
        // change.
        std::ranges::copy(Dialog::dialogTable().record.defaults, Dialog::lastPreviewed().begin());
        dialog = std::make_unique<Dialog>(command, record);
        dialog->show();
    }
    // Ticking the box records a preview of its own. It is thrown away here, so the next take()
    // returns just what the test does afterwards.
    void previewOn() {
        click(buttonOf(*dialog, 3009));
        command.take();
    }
};

// Opaque black and opaque red as the record's two colour words.
constexpr int32_t kMazeBlackLow = 0, kMazeBlackHigh = static_cast<int32_t>(0xFFFF0000u);
// Each colour is four 16-bit channels packed in two words: red's first channel fills the low half
// of the first word, and the fourth fills the high half of the second. As a signed number that
// second word is -65536, which is how it reads in the preview strings.
constexpr int32_t kMazeRedLow = 0xFFFF, kMazeRedHigh = static_cast<int32_t>(0xFFFF0000u);

// index counts from the record's leading number, which the preview strings leave out, so index 2
// is the second number after "preview".
struct MazeTypedCase {
    const char* why;
    int editId, sliderId;
    const char* typed;
    size_t index;
    int32_t want;
};

// Each case opens a fresh dialog on the defaults, so no case sees another's typing. Record and
// slider are both compared, as a clamp must reach the two of them.
template <class Dialog>
void checkMazeTyped(std::initializer_list<MazeTypedCase> cases) {
    for (const MazeTypedCase& c : cases) {
        SCOPED_TRACE(c.why);
        MazeOpen<Dialog> open;
        typeOver(editOf(*open.dialog, c.editId), QString::fromUtf8(c.typed));
        EXPECT_EQ(open.record[c.index], c.want);
        EXPECT_EQ(sliderOf(*open.dialog, c.sliderId).value[0], c.want);
    }
}

TEST(FilterNotchDialog, TypedValuesAreHeldToTheirRanges) {
    checkMazeTyped<FilterNotchDlg>({
        {"size below", 3550, 3551, "5", 2, 8},
        {"size above", 3550, 3551, "250", 2, 200},
        {"variation above", 3552, 3553, "101", 3, 100},
        {"sway empty reads 0", 3554, 3555, "x", 4, 0},
    });
}

TEST(FilterNotchDialog, RoundCornersPreviewAtOnceAndResetRestoresTheDefaults) {
    // The start differs from the defaults in size, variation and sway, so the reset further down
    // has something to change.
    MazeOpen<FilterNotchDlg> open({3550, 0, 40, 10, 30});
    EXPECT_EQ(open.dialog->windowTitle(), "ｷﾞｻﾞｷﾞｻﾞ");
    EXPECT_EQ(editOf(*open.dialog, 3550).text(), "40");
    EXPECT_EQ(sliderOf(*open.dialog, 3551).minimum, 8);
    EXPECT_EQ(sliderOf(*open.dialog, 3551).maximum, 200);
    open.previewOn();
    click(buttonOf(*open.dialog, 3556));
    EXPECT_EQ(open.command.take(), (std::vector<std::string>{"preview 1 40 10 30"}));
    click(buttonOf(*open.dialog, 3010));
    EXPECT_EQ(open.command.take(), (std::vector<std::string>{"preview 0 16 50 0"}));
    EXPECT_FALSE(buttonOf(*open.dialog, 3556).isChecked());
    EXPECT_EQ(open.record, (std::vector<int32_t>{3550, 0, 16, 50, 0}));
}

TEST(FilterMazeDialog, TypedValuesAreHeldToTheirRanges) {
    checkMazeTyped<FilterMazeDlg>({
        {"size below", 3542, 3543, "2", 2, 4},
        {"fill above", 3544, 3545, "11", 3, 10},
        {"ratio above", 3548, 3549, "150", 4, 100},
    });
}

TEST(FilterMazeDialog, DrawingColourOnlyGreysTheRatioAndEachClickPreviewsOnce) {
    // A record that came with another wall colour: the dialog writes opaque black.
    MazeOpen<FilterMazeDlg> open({3540, 1, 16, 10, 50, 0, kMazeRedLow, kMazeRedHigh});
    EXPECT_EQ(open.record[6], kMazeBlackLow);
    EXPECT_EQ(open.record[7], kMazeBlackHigh);
    EXPECT_TRUE(buttonOf(*open.dialog, 3541).isChecked());
    EXPECT_FALSE(buttonOf(*open.dialog, 3540).isChecked());
    // Reads the controls afresh at each call, so it can be repeated after every click.
    const auto enabled = [&] {
        std::vector<bool> out;
        for (int id : {3547, 3548, 3549}) out.push_back(dialogItem(*open.dialog, id)->isEnabled());
        return out;
    };
    EXPECT_EQ(enabled(), (std::vector<bool>{true, true, true}));
    open.previewOn();
    click(buttonOf(*open.dialog, 3546));
    EXPECT_EQ(enabled(), (std::vector<bool>{false, false, false}));
    // The box sets the fifth number to 1, while the greyed ratio keeps its 50 in the record.
    EXPECT_EQ(open.command.take(), (std::vector<std::string>{"preview 1 16 10 50 1 0 -65536"}));
    click(buttonOf(*open.dialog, 3546));
    EXPECT_EQ(enabled(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(open.command.take().size(), 1u);
    click(buttonOf(*open.dialog, 3540));
    EXPECT_EQ(open.command.take(), (std::vector<std::string>{"preview 0 16 10 50 0 0 -65536"}));
    // Reset with the box ticked brings the ratio back.
    click(buttonOf(*open.dialog, 3546));
    open.command.take();
    click(buttonOf(*open.dialog, 3010));
    EXPECT_EQ(enabled(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(open.command.take(), (std::vector<std::string>{"preview 0 16 10 50 0 0 -65536"}));
}

TEST(FilterLineGradationDialog, TheListIsTheLineType) {
    MazeOpen<FilterLineGradationDlg> open({3530, 3, 30});
    auto* list = qobject_cast<QComboBox*>(dialogItem(*open.dialog, 3530));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), 6);
    EXPECT_EQ(list->currentText(), "１３５度線");
    open.previewOn();
    // The list is driven by a key press because QComboBox emits activated only for a user's
    // choice, not for setCurrentIndex. One step down goes from entry 3 to 4, and the record takes
    // the index itself.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(open.record[1], 4);
    EXPECT_EQ(list->currentIndex(), 4);
    EXPECT_EQ(open.command.take(), (std::vector<std::string>{"preview 4 30"}));
    typeOver(editOf(*open.dialog, 3531), "999");
    EXPECT_EQ(open.record[2], 400);
    click(buttonOf(*open.dialog, 3010));
    EXPECT_EQ(list->currentText(), "縦線");
    EXPECT_EQ(open.record, (std::vector<int32_t>{3530, 0, 30}));
}

TEST(FilterBumpyDialog, TheDegreeTakesOneCharacter) {
    MazeOpen<FilterBumpyDlg> open;
    EXPECT_EQ(open.dialog->windowTitle(), "石膏風");
    // The edit cuts "12" to "1", so the result is 1 and not a value clamped from 12.
    typeOver(editOf(*open.dialog, 3522), "12");
    EXPECT_EQ(editOf(*open.dialog, 3522).text(), "1");
    EXPECT_EQ(open.record[1], 1);
    typeOver(editOf(*open.dialog, 3520), "0");
    EXPECT_EQ(open.record[2], 1);
    typeOver(editOf(*open.dialog, 3522), "9");
    EXPECT_EQ(sliderOf(*open.dialog, 3523).value[0], 9);
}

TEST(FilterWoodcutDialog, TheInkFollowsTheChoiceAndResetBringsBackBlack) {
    const RecordColour red{0xFFFF, 0, 0, 0xFFFF}, green{0, 0xFFFF, 0, 0xFFFF};
    // These colours are static and must be set before the dialog opens, since opening already
    // copies the chosen one into the record. Choice 1 takes the first, choice 2 the second, and
    // choice 0 is black.
    CFilterWoodcut::drawingColours() = {green, red, kRecordBlack};
    // Opened on "色1": the ink is the first colour, whatever the record held.
    MazeOpen<FilterWoodcutDlg> open({3510, 20, 30, 1, kMazeBlackLow, kMazeBlackHigh});
    EXPECT_EQ(recordColourAt(open.record, 4), green);
    // The two edits are crossed against the record: 3510 shows index 2 and 3512 shows index 1.
    EXPECT_EQ(editOf(*open.dialog, 3510).text(), "30");  // roughness
    EXPECT_EQ(editOf(*open.dialog, 3512).text(), "20");  // simplicity
    open.previewOn();
    auto* list = qobject_cast<QComboBox*>(dialogItem(*open.dialog, 3514));
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(recordColourAt(open.record, 4), red);
    EXPECT_EQ(open.command.take(),
              (std::vector<std::string>{"preview 20 30 2 " + std::to_string(kMazeRedLow) + " " +
                                        std::to_string(kMazeRedHigh)}));
    typeOver(editOf(*open.dialog, 3510), "77");
    EXPECT_EQ(open.record[2], 50);
    click(buttonOf(*open.dialog, 3010));
    EXPECT_EQ(open.record, (std::vector<int32_t>{3510, 15, 15, 0, kMazeBlackLow, kMazeBlackHigh}));
    EXPECT_EQ(list->currentText(), "黒");
    // The static colours outlive this test, so they are put back to black for whichever runs next.
    CFilterWoodcut::drawingColours() = {kRecordBlack, kRecordBlack, kRecordBlack};
}

}  // namespace
