// The interlace dialog's radio pairs: start states from the record, one preview per new choice,
// and blocks whose choices lie outside the pairs refused.
#include <gtest/gtest.h>

#include <QRadioButton>

#include "filters/records/filter_retouch_commands.h"
#include "tests/ui/filter_dialogs/filter_dialog_rig.h"
#include "ui/filter_dialogs/base/dialog_filter_command.h"
#include "ui/filter_dialogs/dialogs/interlace_dialog.h"

using namespace filterdialogtest;

namespace {

// Checks the two radio pairs of the interlace dialog against its three-word record and the
// previews they cause. Buttons 3144 and 3145 write 0 or 1 into word 1, and 3146 and 3147 do the
// same for word 2; word 0 is the tag. The rig gives the dialog a chosen start record and puts the
// defaults into the static last-previewed copy. The second test leaves the dialog out and loads
// byte blocks through the command, whose current record is static.
struct InterlaceRig {
    std::vector<int32_t> record;
    RecordingCommand command{244, 3};
    std::unique_ptr<FilterInterlaceDlg> dialog;
    explicit InterlaceRig(std::vector<int32_t> start) : record(std::move(start)) {
        const auto d = FilterInterlaceDlg::dialogTable().record.defaults;
        std::ranges::copy(d, FilterInterlaceDlg::lastPreviewed().begin());
        dialog = std::make_unique<FilterInterlaceDlg>(command, record);
        dialog->show();
    }
    bool checked(int id) { return buttonOf(*dialog, id).isChecked(); }
};

TEST(FilterInterlaceDialog, RadioPairsShowTheRecordAndPreviewEachNewChoiceOnce) {
    // Word 1 is 1 and word 2 is 0, so the second button of the first pair and the first button of
    // the second pair must start checked.
    InterlaceRig rig({3143, 1, 0});
    EXPECT_EQ(rig.dialog->windowTitle(), "ｲﾝﾀﾚｰｽ");
    EXPECT_FALSE(rig.checked(3144));
    EXPECT_TRUE(rig.checked(3145));
    EXPECT_TRUE(rig.checked(3146));
    EXPECT_FALSE(rig.checked(3147));
    EXPECT_EQ(dialogItem(*rig.dialog, 3010), nullptr);  // no reset button

    // Switching the preview on already sends the current record, and here that first preview is
    // checked instead of dropped.
    click(buttonOf(*rig.dialog, 3009));
    EXPECT_EQ(rig.command.take(), (std::vector<std::string>{"preview 1 0"}));
    click(buttonOf(*rig.dialog, 3144));
    EXPECT_EQ(rig.command.take(), (std::vector<std::string>{"preview 0 0"}));
    // The same choice again: nothing new; the pair stays exclusive, the other pair untouched.
    click(buttonOf(*rig.dialog, 3144));
    EXPECT_TRUE(rig.command.take().empty());
    EXPECT_TRUE(rig.checked(3144));
    EXPECT_FALSE(rig.checked(3145));
    click(buttonOf(*rig.dialog, 3147));
    EXPECT_EQ(rig.command.take(), (std::vector<std::string>{"preview 0 1"}));
    EXPECT_TRUE(rig.checked(3144));
    EXPECT_TRUE(rig.checked(3147));
    EXPECT_FALSE(rig.checked(3146));
    EXPECT_EQ(rig.record, (std::vector<int32_t>{3143, 0, 1}));
}

TEST(FilterInterlaceDialog, ChoicesOutsideThePairsAreRefused) {
    using Command = DialogFilterCommand<CFilterInterlace, FilterInterlaceDlg>;
    // Builds a 12-byte block, the tag first and each word low byte first; a choice of -1 becomes
    // four FF bytes.
    const auto blockOf = [](int32_t kept, int32_t method) {
        std::vector<uint8_t> out;
        for (int32_t f : {3143, kept, method})
            for (int shift = 0; shift < 32; shift += 8)
                out.push_back(uint8_t(uint32_t(f) >> shift));
        return out;
    };
    Command::installDefaults();
    Command command;
    // A pair holds 0 or 1, so 2 is the first value above it and the -1 below the first value under
    // it. Each bad block has a valid other word, so one wrong choice is enough for a refusal.
    const auto two = blockOf(2, 0);
    EXPECT_FALSE(command.loadParams(two.data(), int32_t(two.size())));
    const auto negative = blockOf(0, -1);
    EXPECT_FALSE(command.loadParams(negative.data(), int32_t(negative.size())));
    // Both choices sit at their upper limit here, and the static record must then hold exactly
    // this block.
    const auto odd = blockOf(1, 1);
    EXPECT_TRUE(command.loadParams(odd.data(), int32_t(odd.size())));
    EXPECT_EQ(
        std::vector<int32_t>(Command::currentRecord().begin(), Command::currentRecord().end()),
        (std::vector<int32_t>{3143, 1, 1}));
}

}  // namespace
