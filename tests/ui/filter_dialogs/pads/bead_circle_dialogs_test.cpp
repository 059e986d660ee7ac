// The beads and circles dialogs: start states, one preview per change, ranges of typed values
// and of blocks.
#include <gtest/gtest.h>

#include "filters/solid/solid_commands.h"
#include "tests/ui/filter_dialogs/filter_dialog_rig.h"
#include "ui/filter_dialogs/base/dialog_filter_command.h"
#include "ui/filter_dialogs/pads/bead_circle_dialogs.h"

using namespace filterdialogtest;

namespace {

// Holds a dialog over its own record with the preview box on and the log emptied, so the first
// take() in a test shows just what that test changed. The class's last preview is shared by its
// dialogs and is set back first, or an earlier test's values would still be there.
template <class Dialog>
struct PlainRig {
    // Declared before command, whose initialiser reads record.size().
    std::vector<int32_t> record;
    RecordingCommand command;
    std::unique_ptr<Dialog> dialog;
    explicit PlainRig(std::vector<int32_t> start)
        : record(std::move(start)), command(Dialog::kTemplate, record.size()) {
        std::ranges::copy(Dialog::dialogTable().record.defaults, Dialog::lastPreviewed().begin());
        dialog = std::make_unique<Dialog>(command, record);
        dialog->show();
        click(buttonOf(*dialog, 3009));
        command.take();
    }
};

TEST(FilterBeadCircleDialogs, BeadsKeepTextureOnAndTransparencyOffByDefault) {
    PlainRig<FilterBeadDlg> rig({3117, 16, 0, 1});
    EXPECT_EQ(rig.dialog->windowTitle(), "ﾋﾞｰｽﾞ");
    EXPECT_TRUE(buttonOf(*rig.dialog, 3352).isChecked());
    EXPECT_FALSE(buttonOf(*rig.dialog, 3120).isChecked());
    click(buttonOf(*rig.dialog, 3120));
    EXPECT_EQ(rig.command.take(), (std::vector<std::string>{"preview 16 1 1"}));
    // Typed values are held to the range, not refused: 999 becomes 250 and 1 becomes 4.
    typeOver(editOf(*rig.dialog, 3119), "999");
    EXPECT_EQ(rig.record[1], 250);
    typeOver(editOf(*rig.dialog, 3119), "1");
    EXPECT_EQ(rig.record[1], 4);
}

TEST(FilterBeadCircleDialogs, CircleSizesHeldToTheirRanges) {
    PlainRig<FilterCircleDlg> rig({3121, 16, 2});
    EXPECT_EQ(rig.dialog->windowTitle(), "ｻｰｸﾙ");
    typeOver(editOf(*rig.dialog, 3125), "9");
    EXPECT_EQ(rig.record[2], 5);
    EXPECT_EQ(rig.command.take(), (std::vector<std::string>{"preview 16 5"}));
    click(buttonOf(*rig.dialog, 3010));
    EXPECT_EQ(rig.record, (std::vector<int32_t>{3121, 16, 2}));

    using Command = DialogFilterCommand<CFilterCircle, FilterCircleDlg>;
    // Writes each field as four bytes, lowest first, so 3121 (0x0C31) starts with 31 0C.
    const auto blockOf = [](int32_t size, int32_t zoom) {
        std::vector<uint8_t> out;
        for (int32_t f : {3121, size, zoom})
            for (int shift = 0; shift < 32; shift += 8)
                out.push_back(uint8_t(uint32_t(f) >> shift));
        return out;
    };
    Command::installDefaults();
    Command command;
    // A block is refused where a typed value would be held: zoom 6 fails here, though typing 9
    // gave 5. Each refused block has one bad field, so the other cannot be the cause.
    EXPECT_FALSE(command.loadParams(blockOf(3, 2)));
    EXPECT_FALSE(command.loadParams(blockOf(16, 6)));
    EXPECT_TRUE(command.loadParams(blockOf(100, 5)));
}

}  // namespace
