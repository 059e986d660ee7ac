// The command with its dialog: blocks from the store or the recorder pass the dialog's checks
// or change nothing, the older 8-byte blur block, and the record kept at OK coming back at the
// next opening.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "app/env/dialog_data.h"
#include "filters/records/filter_point_commands.h"
#include "filters/records/filter_retouch_commands.h"
#include "filters/relief/relief_commands.h"
#include "filters/strokes/stroke_commands.h"
#include "tests/ui/filter_dialogs/filter_dialog_rig.h"
#include "ui/filter_dialogs/base/dialog_filter_command.h"
#include "ui/filter_dialogs/dialogs/blur_radius_dialogs.h"
#include "ui/filter_dialogs/dialogs/single_slider_dialogs.h"

using namespace filterdialogtest;

namespace {

using PosteriseCommand = DialogFilterCommand<CFilterPostalization, FilterPostalizationDlg>;
using OilCommand = DialogFilterCommand<CFilterOilpicture, FilterOilpictureDlg>;
using ScratchCommand = DialogFilterCommand<CFilterScratch, FilterScratchDlg>;
using GaussCommand = DialogFilterCommand<CFilterShadingGauss, FilterShadingGaussDlg>;
using EdgeCommand = DialogFilterCommand<CFilterShadingEdge, FilterShadingEdgeDlg>;
using NoEdgeCommand = DialogFilterCommand<CFilterShadingNoEdge, FilterShadingNoEdgeDlg>;
using UnSharpCommand = DialogFilterCommand<CFilterUnSharpMask, FilterUnSharpMaskDlg>;

// A block as a file or recorder step holds it: int32 little-endian, written byte by byte.
std::vector<uint8_t> block(std::initializer_list<int64_t> fields) {
    // Each field gives four bytes, lowest first: 3159 is 0x0C57 and becomes 57 0C 00 00. The cast
    // to unsigned keeps the bit pattern of a negative field, so -5 becomes FB FF FF FF.
    std::vector<uint8_t> out;
    for (int64_t f : fields) {
        const auto v = static_cast<uint32_t>(f);
        for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(v >> shift));
    }
    return out;
}
// The bits of a float as a field value. Returning int64_t lets the result stand in block()'s
// braces next to plain numbers without a narrowing conversion.
int64_t realBits(float value) {
    return std::bit_cast<uint32_t>(value);
}

// Copies the record shared by all commands of this type, so that a later load cannot change the
// copy.
template <class Command>
std::vector<int32_t> recordOf() {
    const auto r = Command::currentRecord();
    return {r.begin(), r.end()};
}

// `after` is read for taken blocks only; refused rows leave it empty and are compared with the
// record from before the load.
struct BlockCase {
    const char* why;
    std::vector<uint8_t> bytes;
    bool taken;
    std::vector<int32_t> after;  // the record after a taken block
};

// Runs each row from the defaults, because the record is static and a taken block would otherwise
// carry over into the next row. A refused block must leave the whole record as it was, not only
// the field at fault.
template <class Command>
void checkBlocks(std::initializer_list<BlockCase> cases) {
    for (const BlockCase& c : cases) {
        SCOPED_TRACE(c.why);
        Command::installDefaults();
        const std::vector<int32_t> before = recordOf<Command>();
        Command command;
        // The empty row passes size 0 and possibly a null pointer, since data() of an empty vector
        // may be null.
        EXPECT_EQ(command.loadParams(c.bytes.data(), static_cast<int32_t>(c.bytes.size())),
                  c.taken);
        EXPECT_EQ(recordOf<Command>(), c.taken ? c.after : before);
    }
}

TEST(DialogFilterCommand, BlocksOutsideTheDialogsRangesAreRefused) {
    // The size must be exactly two fields and the tag must match, and only then does the range 2
    // to 255 matter. A longer block is refused even though its first two fields are good.
    checkBlocks<PosteriseCommand>({
        {"in range", block({3159, 200}), true, {3159, 200}},
        {"above the edit's range", block({3159, 256}), false, {}},
        {"below it", block({3159, 1}), false, {}},
        {"another filter's tag", block({3160, 16}), false, {}},
        {"longer block", block({3159, 16, 0}), false, {}},
        {"shorter block", block({3159}), false, {}},
        {"empty", {}, false, {}},
    });
    checkBlocks<OilCommand>({
        {"variant 2", block({3167, 10, 2}), true, {3167, 10, 2}},
        {"variant 3", block({3167, 10, 3}), false, {}},
    });
    // The last field has no range, so -5 is kept as it is, while the length before it still ends
    // at 20.
    checkBlocks<ScratchCommand>({
        {"reserved field takes anything", block({3171, 20, -5}), true, {3171, 20, -5}},
        {"length 21", block({3171, 21, 3}), false, {}},
    });
}

// A stored or recorded radius is taken as it stands, beyond what the dialog lets a user type;
// only a radius that is no number at all is refused.
TEST(DialogFilterCommand, BlurRadiusBlocksAndTheOlderEightByteBlock) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The byte count picks the layout. Twelve bytes are tag, radius as float bits and one more
    // field, which is kept (7 in the first row). Eight bytes are the older form with the radius as
    // a whole number: 120 becomes the bits of 120.0, the tag is written as 3278 whatever the block
    // held, and the third field becomes 2.
    checkBlocks<GaussCommand>({
        {"radius 500",
         block({3278, realBits(500.0f), 7}),
         true,
         {3278, int32_t(realBits(500.0f)), 7}},
        {"radius 600",
         block({3278, realBits(600.0f), 2}),
         true,
         {3278, int32_t(realBits(600.0f)), 2}},
        {"radius 1.9", block({3278, realBits(1.9f), 2}), true, {3278, int32_t(realBits(1.9f)), 2}},
        {"radius NaN", block({3278, realBits(nan), 2}), false, {}},
        {"radius infinite", block({3278, realBits(inf), 2}), false, {}},
        {"another filter's tag", block({3281, realBits(10.0f), 2}), false, {}},
        {"older block, tag ignored", block({0, 120}), true, {3278, int32_t(realBits(120.0f)), 2}},
        {"older block, radius 700", block({3278, 700}), true, {3278, int32_t(realBits(700.0f)), 2}},
    });
    // The edge dialog's slider ends at 50, yet 51 from an older block and 50.5 from a newer one
    // are both taken unclamped.
    checkBlocks<EdgeCommand>({
        {"older block", block({3281, 50}), true, {3281, int32_t(realBits(50.0f)), 2}},
        {"older block, radius 51", block({3281, 51}), true, {3281, int32_t(realBits(51.0f)), 2}},
        {"radius 50.5",
         block({3281, realBits(50.5f), 2}),
         true,
         {3281, int32_t(realBits(50.5f)), 2}},
    });
    checkBlocks<UnSharpCommand>({
        {"older block (tag, 7)", block({3294, 7}), true, {3294, int32_t(realBits(7.0f)), 2}},
        {"radius 60", block({3294, realBits(60.0f), 2}), true, {3294, int32_t(realBits(60.0f)), 2}},
    });
    // This filter has no older layout, so eight bytes are refused even with the right tag.
    checkBlocks<NoEdgeCommand>({
        {"older block refused", block({3284, 7}), false, {}},
        {"12 bytes", block({3284, realBits(7.5f), 2}), true, {3284, int32_t(realBits(7.5f)), 2}},
    });
}

// A radius beyond the slider opens with the slider at its end and the radius as stored.
template <class Command, class Dialog>
void openBlurBlock(const char* why, const std::vector<uint8_t>& bytes, int editId, int sliderId,
                   const char* text, int32_t position) {
    SCOPED_TRACE(why);
    Command::installDefaults();
    Command command;
    // ASSERT leaves this helper only, not the calling test; it keeps a refused block from being
    // judged by the default record's text and position.
    ASSERT_TRUE(command.loadParams(bytes.data(), static_cast<int32_t>(bytes.size())));
    // The dialog is built on the command's static record, so it shows exactly what loadParams
    // stored.
    Dialog dialog(command, Command::currentRecord());
    dialog.show();
    EXPECT_EQ(editOf(dialog, editId).text(), text);
    EXPECT_EQ(sliderOf(dialog, sliderId).value[0], position);
}

TEST(DialogFilterCommand, ARadiusBeyondTheSliderOpensWithTheSliderAtItsEnd) {
    // The two slider ends differ: position 121 for the Gaussian, 56 for the unsharp mask. The edit
    // still shows the stored radius, so opening such a record must not pull it into the slider's
    // range.
    openBlurBlock<GaussCommand, FilterShadingGaussDlg>(
        "Gaussian 600", block({3278, realBits(600.0f), 2}), 3280, 3279, "600.0", 121);
    openBlurBlock<GaussCommand, FilterShadingGaussDlg>("older Gaussian 700", block({3278, 700}),
                                                       3280, 3279, "700.0", 121);
    openBlurBlock<UnSharpCommand, FilterUnSharpMaskDlg>(
        "unsharp 60", block({3294, realBits(60.0f), 2}), 3296, 3295, "60.0", 56);
}

TEST(DialogFilterCommand, SavedBlockIsTheRecordAndOtherSizesAreRefused) {
    PosteriseCommand::installDefaults();
    PosteriseCommand command;
    EXPECT_EQ(command.paramSize(), 8);
    // The 0xEE filling makes every byte that saveParams leaves alone visible, both in the good
    // save and in the refused one below.
    std::vector<uint8_t> out(8, 0xEE);
    ASSERT_TRUE(command.saveParams(out.data(), 8));
    EXPECT_EQ(out, block({3159, 16}));  // the dialog's start value, not the command's 4
    std::vector<uint8_t> longer(12, 0xEE);
    // A buffer that is too large is refused like one that is too small, and nothing is written to
    // it, not even the first 8 bytes.
    EXPECT_FALSE(command.saveParams(longer.data(), 12));
    EXPECT_EQ(longer, std::vector<uint8_t>(12, 0xEE));
}

// The dialog as runModal opens it, driven through the same store the runner sets up from.
template <class Command, class Dialog>
void openTypeAndClose(DialogDataList& store, int editId, const char* typed, int button) {
    Command command;
    // Set-up comes before the dialog is built, because the dialog reads its start values from the
    // record that set-up may replace from the store.
    command.setUp(store, true, true);
    Dialog dialog(command, Command::currentRecord());
    dialog.show();
    typeOver(editOf(dialog, editId), typed);
    click(buttonOf(dialog, button));
}

TEST(DialogFilterCommand, ReopeningShowsTheLastConfirmedRecord) {
    DialogDataList store;
    // The store is a local object while the pointer to it is global, so the pointer is cleared at
    // the end of the test, before the store goes.
    setFilterDialogStore(&store);
    PosteriseCommand::installDefaults();
    // Button 1 is OK and button 2 is Cancel. OK puts 40 into the store; the second run types 99
    // over it and cancels.
    openTypeAndClose<PosteriseCommand, FilterPostalizationDlg>(store, 3161, "40", 1);
    // Unconfirmed edits stay in the running record only.
    openTypeAndClose<PosteriseCommand, FilterPostalizationDlg>(store, 3161, "99", 2);
    // Cancel does not roll the static record back. The 40 seen below can therefore come only from
    // the store, through the next setUp.
    EXPECT_EQ(recordOf<PosteriseCommand>()[1], 99);
    PosteriseCommand again;
    again.setUp(store, true, true);
    FilterPostalizationDlg dialog(again, PosteriseCommand::currentRecord());
    EXPECT_EQ(editOf(dialog, 3161).text(), "40");
    setFilterDialogStore(nullptr);
}

}  // namespace
