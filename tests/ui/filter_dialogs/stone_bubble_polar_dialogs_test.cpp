// The stone pavement, pastel, blot, bubble and polar coordinates dialogs: ranges, the bubble's
// reserved field carried along, the polar reset that previews the defaults, the OK that leaves
// the stored record as the first opening kept it, and blocks from outside for every dialog of
// the third set here.
#include <gtest/gtest.h>

#include "app/env/dialog_data.h"
#include "filters/third/commands/cfilter_notch.h"
#include "filters/third/commands/filter_blot_command.h"
#include "filters/third/commands/filter_bubble_command.h"
#include "filters/third/commands/filter_bumpy_command.h"
#include "filters/third/commands/filter_glass_command.h"
#include "filters/third/commands/filter_kyoku_zahyo_command.h"
#include "filters/third/commands/filter_line_gradation_command.h"
#include "filters/third/commands/filter_maze_command.h"
#include "filters/third/commands/filter_pale_color_command.h"
#include "filters/third/commands/filter_pileup_command.h"
#include "filters/third/commands/filter_shake_command.h"
#include "filters/third/commands/filter_stained_glass_command.h"
#include "filters/third/commands/filter_stone_pavement_command.h"
#include "filters/third/commands/filter_woodcut_command.h"
#include "tests/ui/filter_dialogs/filter_dialog_rig.h"
#include "ui/filter_dialogs/base/dialog_filter_command.h"
#include "ui/filter_dialogs/base/filter_family_table.h"
#include "ui/filter_dialogs/dialogs/glass_paper_dialogs.h"
#include "ui/filter_dialogs/dialogs/maze_woodcut_dialogs.h"
#include "ui/filter_dialogs/dialogs/notch_dialog.h"
#include "ui/filter_dialogs/dialogs/stone_bubble_polar_dialogs.h"

using namespace filterdialogtest;

namespace {

// An open dialog with the record and the command it works on. The order of the members matters:
// the command's size is taken from the record, and the dialog, declared last, is destroyed before
// the two it was given.
template <class Dialog>
struct OpenStone {
    std::vector<int32_t> record;
    RecordingCommand command;
    std::unique_ptr<Dialog> dialog;
    // An empty start means the dialog's own defaults; anything else is used as the whole record,
    // tag included.
    explicit OpenStone(std::vector<int32_t> start = {})
        : record(start.empty() ? std::vector<int32_t>(Dialog::dialogTable().record.defaults.begin(),
                                                      Dialog::dialogTable().record.defaults.end())
                               : std::move(start)),
          command(Dialog::kTemplate, record.size()) {
        // This array is shared by all dialogs of the class, so it is filled again at each opening
        // and nothing from an earlier test stays in it.
        std::ranges::copy(Dialog::dialogTable().record.defaults, Dialog::lastPreviewed().begin());
        dialog = std::make_unique<Dialog>(command, record);
        dialog->show();
    }
};

// The index counts the record's fields with the tag as 0, so the first value is 1. The wanted
// value is what both the record and the slider must hold after typing.
struct StonePairCase {
    const char* why;
    int editId;
    const char* typed;
    size_t index;
    int32_t want;
};

// Opens a new dialog for every case, so each one starts from the defaults. It relies on the
// slider's id being the edit's id plus one.
template <class Dialog>
void checkStonePairs(std::initializer_list<StonePairCase> cases) {
    for (const StonePairCase& c : cases) {
        SCOPED_TRACE(c.why);
        OpenStone<Dialog> open;
        typeOver(editOf(*open.dialog, c.editId), QString::fromUtf8(c.typed));
        EXPECT_EQ(open.record[c.index], c.want);
        EXPECT_EQ(sliderOf(*open.dialog, c.editId + 1).value[0], c.want);
    }
}

TEST(FilterStoneBubbleDialogs, TypedValuesAreHeldToTheirRanges) {
    checkStonePairs<FilterStonePavementDlg>({
        {"stone size below", 3730, "4", 1, 8},
        {"joint above", 3732, "500", 2, 100},
        {"roundness 0", 3734, "0", 3, 1},
    });
    // The brightness takes two characters, so 123 ends as 12, which is then held to 10.
    checkStonePairs<FilterPaleColorDlg>({
        {"brightness: two characters", 3740, "123", 1, 10},
        {"edge 0", 3742, "0", 2, 1},
    });
    checkStonePairs<FilterBlotDlg>({
        {"blot size below", 3750, "2", 1, 3},
        {"threshold above", 3752, "11", 2, 10},
    });
    // The variation is field 3 and not 2, because field 2 is the reserved one and has no edit
    // here. The distortion's 77 is in range and passes unchanged.
    checkStonePairs<FilterBubbleDlg>({
        {"bubble size below", 3760, "3", 1, 4},
        {"variation above", 3762, "101", 3, 100},
        {"distortion", 3764, "77", 4, 77},
    });
}

TEST(FilterStoneBubbleDialogs, EachOpensWithItsCaptionAndStartValues) {
    // Each call passes a temporary, which is built directly in the parameter and not moved. That
    // matters because the dialog was given this very object's command and record.
    const auto check = [](auto open, const char* caption,
                          std::vector<std::pair<int, const char*>> edits) {
        EXPECT_EQ(open.dialog->windowTitle(), QString::fromUtf8(caption));
        for (auto [id, text] : edits) EXPECT_EQ(editOf(*open.dialog, id).text(), text) << id;
        // OK, cancel, preview and reset must exist in every dialog.
        for (int id : {1, 2, 3009, 3010}) EXPECT_NE(dialogItem(*open.dialog, id), nullptr) << id;
        // Opening alone must not preview.
        EXPECT_TRUE(open.command.log.empty());
    };
    check(OpenStone<FilterStonePavementDlg>(), "石畳", {{3730, "32"}, {3732, "25"}, {3734, "50"}});
    check(OpenStone<FilterPaleColorDlg>(), "ﾊﾟｽﾃﾙ", {{3740, "5"}, {3742, "5"}});
    check(OpenStone<FilterBlotDlg>(), "滲み", {{3750, "50"}, {3752, "5"}});
    check(OpenStone<FilterBubbleDlg>(), "ﾊﾞﾌﾞﾙ", {{3760, "50"}, {3762, "50"}, {3764, "50"}});
    check(OpenStone<FilterKyokuZahyoDlg>(), "極座標変換", {});
}

TEST(FilterBubbleDialog, TheReservedFieldIsCarriedAlong) {
    // The 7 in field 2 differs from the default 50, so an edit that rebuilt the record from its
    // controls would show. Only reset writes the 50 over it.
    OpenStone<FilterBubbleDlg> open({3760, 60, 7, 40, 30});
    typeOver(editOf(*open.dialog, 3762), "45");
    EXPECT_EQ(open.record, (std::vector<int32_t>{3760, 60, 7, 45, 30}));
    click(buttonOf(*open.dialog, 3010));
    EXPECT_EQ(open.record, (std::vector<int32_t>{3760, 50, 50, 50, 50}));
}

TEST(FilterKyokuZahyoDialog, ResetWithThePreviewOnPreviewsTheDefaults) {
    OpenStone<FilterKyokuZahyoDlg> open({3770, 1});
    EXPECT_TRUE(buttonOf(*open.dialog, 3771).isChecked());
    click(buttonOf(*open.dialog, 3009));
    // Switching the preview on shows the current mode at once.
    EXPECT_EQ(open.command.take(), (std::vector<std::string>{"preview 1"}));
    // The picture must show mode 0 as the record, the recorder and the next run will.
    click(buttonOf(*open.dialog, 3010));
    // Reset changes the record and the buttons, and must also send the new mode to the preview;
    // otherwise the picture would still show mode 1.
    EXPECT_EQ(open.command.take(), (std::vector<std::string>{"preview 0"}));
    EXPECT_TRUE(buttonOf(*open.dialog, 3770).isChecked());
    EXPECT_FALSE(buttonOf(*open.dialog, 3771).isChecked());
    click(buttonOf(*open.dialog, 3771));
    EXPECT_EQ(open.command.take(), (std::vector<std::string>{"preview 1"}));
    click(buttonOf(*open.dialog, 1));  // the preview shows it: nothing new
    EXPECT_TRUE(open.command.take().empty());
}

// OK leaves the confirmed value in the current record but does not set the command's flag, so the
// store still has what the first opening put there. The next opening therefore starts at 50 again
// and not at 120.
TEST(FilterStoneBubbleDialogs, OkLeavesTheStoredRecordAsTheFirstOpeningKeptIt) {
    using Command = DialogFilterCommand<CFilterBlot, FilterBlotDlg>;
    DialogDataList store;
    setFilterDialogStore(&store);
    Command::installDefaults();
    {
        // The inner block ends the first dialog and its command before the second opening.
        Command command;
        command.setUp(store, true, true);
        FilterBlotDlg dialog(command, Command::currentRecord());
        dialog.show();
        typeOver(editOf(dialog, 3750), "120");
        click(buttonOf(dialog, 1));
        EXPECT_EQ(command.ok, 0);
    }
    EXPECT_EQ(Command::currentRecord()[1], 120);  // repeating uses the confirmed value
    Command again;
    again.setUp(store, true, true);
    EXPECT_EQ(Command::currentRecord()[1], 50);
    // The store is local to this test, so the pointer to it must be cleared before it goes out of
    // scope.
    setFilterDialogStore(nullptr);
}

// A stoneBlock as a file or recorder step holds it.
std::vector<uint8_t> stoneBlock(const std::vector<int32_t>& fields) {
    std::vector<uint8_t> out;
    // Low byte first. The cast to unsigned makes the shift work on the plain bits, so -7 becomes
    // F9 FF FF FF.
    for (int32_t f : fields)
        for (int shift = 0; shift < 32; shift += 8)
            out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(f) >> shift));
    return out;
}

// The fields are the whole block with the tag first. Their number is free, so a row can also offer
// a block that is too short or too long.
struct StoneBlockRow {
    const char* why;
    std::vector<int32_t> fields;
    bool taken;
};

// Offers each block to a new command. A block that is taken must become the record exactly and be
// saved again byte for byte; one that is refused must leave the record as it was.
template <class Filter, class Dialog>
void checkStoneBlocks(std::initializer_list<StoneBlockRow> rows) {
    using Command = DialogFilterCommand<Filter, Dialog>;
    for (const StoneBlockRow& r : rows) {
        SCOPED_TRACE(r.why);
        // The record belongs to the command's class and outlives each command, so without this a
        // block taken in one row would be the start of the next.
        Command::installDefaults();
        // This is a view of the live record, read again after loading, so the state before has to
        // be copied out.
        const auto current = Command::currentRecord();
        const std::vector<int32_t> before(current.begin(), current.end());
        Command command;
        const std::vector<uint8_t> bytes = stoneBlock(r.fields);
        EXPECT_EQ(command.loadParams(bytes.data(), static_cast<int32_t>(bytes.size())), r.taken);
        const std::vector<int32_t> after(current.begin(), current.end());
        EXPECT_EQ(after, r.taken ? r.fields : before);
        if (r.taken) {
            // The recorded stoneBlock is the record's bytes.
            std::vector<uint8_t> saved(bytes.size());
            command.saveParams(std::span<uint8_t>(saved));
            EXPECT_EQ(saved, bytes);
        }
        // The record's size and tag are given both by the dialog's table and by the family table,
        // and the two must agree.
        EXPECT_EQ(command.paramSize(), Dialog::dialogTable().record.recordBytes());
        const FilterFamilyRow* family = findFilterFamily(Dialog::kTemplate);
        // Fatal, because the row is read through this pointer just below.
        ASSERT_NE(family, nullptr);
        EXPECT_EQ(family->recordBytes, command.paramSize());
        EXPECT_EQ(family->tag, Dialog::dialogTable().record.tag());
    }
    // Leaves the defaults in place for the tests that follow.
    Command::installDefaults();
}

// The bit pattern is too large for a signed field as written; cast, it is -65536, the value the
// record holds for black.
constexpr int32_t kStoneBlack = static_cast<int32_t>(0xFFFF0000u);

// The blocks have to meet the limits the dialogs hold typed values to. Most refused rows break one
// field only, so that field must be the reason.
TEST(FilterThirdSetDialogs, BlocksOutsideTheDialogsRangesAreRefused) {
    // The shorter block has 16 bytes where the record needs 20, and is refused although its values
    // are in range.
    checkStoneBlocks<CFilterNotch, FilterNotchDlg>({
        {"in range", {3550, 1, 200, 0, 100}, true},
        {"size below", {3550, 0, 7, 50, 0}, false},
        {"round corners 2", {3550, 2, 16, 50, 0}, false},
        {"shorter", {3550, 0, 16, 50}, false},
    });
    // The last two fields are colours and have no range: 12345 and -1 are both taken.
    checkStoneBlocks<CFilterMaze, FilterMazeDlg>({
        {"any wall colour", {3540, 1, 100, 0, 0, 1, 12345, -1}, true},
        {"fill above", {3540, 0, 16, 11, 50, 0, 0, kStoneBlack}, false},
        {"shape 2", {3540, 2, 16, 10, 50, 0, 0, kStoneBlack}, false},
    });
    checkStoneBlocks<CFilterLineGradation, FilterLineGradationDlg>({
        {"in range", {3530, 5, 400}, true},
        {"type 6", {3530, 6, 30}, false},
        {"size 3", {3530, 0, 3}, false},
    });
    checkStoneBlocks<CFilterBumpy, FilterBumpyDlg>({
        {"in range", {3520, 9, 10}, true},
        {"levels 10", {3520, 10, 1}, false},
    });
    checkStoneBlocks<CFilterWoodcut, FilterWoodcutDlg>({
        {"in range", {3510, 50, 1, 3, 7, kStoneBlack}, true},
        {"choice 4", {3510, 15, 15, 4, 0, kStoneBlack}, false},
        {"simplicity 0", {3510, 0, 15, 0, 0, kStoneBlack}, false},
    });
    // Size 6 is taken and 5 refused, which fixes the lower limit.
    checkStoneBlocks<CFilterPileup, FilterPileupDlg>({
        {"in range", {3500, 2, 6, 1, 99, kStoneBlack}, true},
        {"size 5", {3500, 0, 5, 0, 0, kStoneBlack}, false},
        {"scatter 2", {3500, 0, 24, 2, 0, kStoneBlack}, false},
    });
    // The rate's upper limit lies between these rows: 100 is taken in the first field, while 101
    // in the second is refused.
    checkStoneBlocks<CFilterShake, FilterShakeDlg>({
        {"in range", {3495, 100, 1}, true},
        {"rate 101", {3495, 16, 101}, false},
    });
    checkStoneBlocks<CFilterGlass, FilterGlassDlg>({
        {"in range", {3480, 2, 400, 100, 0, 0}, true},
        {"curvature 0", {3480, 2, 50, 0, 0, 0}, false},
    });
    checkStoneBlocks<CFilterStainedGlass, FilterStainedGlassDlg>({
        {"in range", {3470, 300, 0, 1}, true},
        {"cell 3", {3470, 3, 20, 0}, false},
    });
    // A block with one field too many is refused as a whole and not cut to fit.
    checkStoneBlocks<CFilterStonePavement, FilterStonePavementDlg>({
        {"in range", {3730, 8, 1, 100}, true},
        {"joint 0", {3730, 32, 0, 50}, false},
        {"longer", {3730, 32, 25, 50, 0}, false},
    });
    checkStoneBlocks<CFilterPaleColor, FilterPaleColorDlg>({
        {"in range", {3740, 1, 10}, true},
        {"edge 11", {3740, 5, 11}, false},
    });
    checkStoneBlocks<CFilterBlot, FilterBlotDlg>({
        {"in range", {3750, 200, 1}, true},
        {"size 0", {3750, 0, 5}, false},
    });
    // The reserved field is not checked, so -7 passes and is saved again unchanged. A tag of 3761
    // is refused even with every value in range.
    checkStoneBlocks<CFilterBubble, FilterBubbleDlg>({
        {"reserved taken as it is", {3760, 4, -7, 1, 100}, true},
        {"variation 0", {3760, 50, 50, 0, 50}, false},
        {"another tag", {3761, 50, 50, 50, 50}, false},
    });
    // The mode is checked on both sides, so -1 is refused just as 2 is.
    checkStoneBlocks<CFilterKyokuZahyo, FilterKyokuZahyoDlg>({
        {"from polar", {3770, 1}, true},
        {"mode 2", {3770, 2}, false},
        {"mode -1", {3770, -1}, false},
    });
}

}  // namespace
