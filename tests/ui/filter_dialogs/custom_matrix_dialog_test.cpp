// The custom matrix dialog: typed weights, scale and offset clamp into their ranges, the fill
// buttons and reset preview once for their 27 refreshed edits, and blocks of another size are
// refused.
#include <gtest/gtest.h>

#include "tests/ui/filter_dialogs/filter_dialog_rig.h"
#include "ui/filter_dialogs/dialogs/custom_matrix_dialog.h"

using namespace filterdialogtest;

namespace {

// The sharpening cross written out: tag, scale 1, offset 0, centre 5, four neighbours -1.
std::vector<int32_t> matrixSharpenRecord() {
    // A record is 28 fields: tag, scale, offset, then the 25 weights of a 5 by 5 block, row by
    // row, so weight `cell` sits in field 3 + cell.
    std::vector<int32_t> r(28, 0);
    r[0] = 3319;
    r[1] = 1;
    // Cell 12 is row 2, column 2, the middle of the block. Its four neighbours are one row away (7
    // and 17) and one column away (11 and 13).
    r[3 + 12] = 5;
    for (int cell : {7, 11, 13, 17}) r[static_cast<size_t>(3 + cell)] = -1;
    return r;
}

// Has to give the same text as RecordingCommand::apply, which also starts at field 1, so the tag
// never shows in a logged line.
std::string matrixPreviewLine(const std::vector<int32_t>& r) {
    std::string line = "preview";
    for (size_t i = 1; i < r.size(); ++i) line += " " + std::to_string(r[i]);
    return line;
}

// The dialog works on `record` and `command` by reference, so both are declared before it: members
// are built in this order and destroyed in reverse.
struct OpenMatrixDialog {
    std::vector<int32_t> record = matrixSharpenRecord();
    RecordingCommand command{281, 28};
    FilterCustumDlg dialog;
    // The comma expression runs resetLast() before the dialog's constructor and then passes
    // `command`. The last previewed record is static, so what an earlier test left there would
    // otherwise reach this one.
    OpenMatrixDialog() : dialog((resetLast(), command), record) { dialog.show(); }
    static void resetLast() {
        std::ranges::copy(FilterCustumDlg::dialogTable().record.defaults,
                          FilterCustumDlg::lastPreviewed().begin());
    }
};

TEST(FilterCustomMatrixDialog, StartsWithTheSharpeningCross) {
    EXPECT_TRUE(
        std::ranges::equal(FilterCustumDlg::dialogTable().record.defaults, matrixSharpenRecord()));
    OpenMatrixDialog open;
    EXPECT_EQ(open.dialog.windowTitle(), "ｶｽﾀﾑ");
    // Weight edits are numbered 3320 + cell, up to 3344. The scale is edit 3345 and the offset
    // 3346.
    EXPECT_EQ(editOf(open.dialog, 3320 + 12).text(), "5");
    EXPECT_EQ(editOf(open.dialog, 3320 + 7).text(), "-1");
    EXPECT_EQ(editOf(open.dialog, 3345).text(), "1");
}

TEST(FilterCustomMatrixDialog, TypedValuesClamp) {
    struct Case {
        int id;
        const char* typed;
        size_t field;
        int32_t want;
    };
    // Edit 3344 is cell 24, so its weight is field 27. Text without a number gives 0, even in the
    // centre, which starts at 5. The scale stops at 1 from below, and "12345" gives 1234 because
    // the fifth digit does not get in.
    const Case cases[] = {
        {3320, "300", 3, 255},      {3344, "-300", 27, -255}, {3321, "-", 4, 0},
        {3332, "abc", 15, 0},       {3345, "0", 1, 1},        {3345, "12345", 1, 1234},
        {3346, "-99999", 2, -9999}, {3346, "42", 2, 42},      {3322, "1234", 5, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " typed " + c.typed);
        OpenMatrixDialog open;
        typeOver(editOf(open.dialog, c.id), c.typed);
        EXPECT_EQ(open.record[c.field], c.want);
    }
}

TEST(FilterCustomMatrixDialog, FillAndResetPreviewOnce) {
    OpenMatrixDialog open;
    // Switches the preview on. The take() after it drops what that logged, so the next one sees
    // the fill alone.
    click(buttonOf(open.dialog, 3009));
    open.command.take();
    click(buttonOf(open.dialog, 3347));
    std::vector<int32_t> zeros = matrixSharpenRecord();
    // The fill touches the weights only; tag, scale and offset in fields 0 to 2 stay.
    std::fill(zeros.begin() + 3, zeros.end(), 0);
    EXPECT_EQ(open.record, zeros);
    EXPECT_EQ(open.command.take(), std::vector<std::string>{matrixPreviewLine(zeros)});
    EXPECT_EQ(editOf(open.dialog, 3332).text(), "0");

    typeOver(editOf(open.dialog, 3345), "25");
    open.command.take();
    click(buttonOf(open.dialog, 3348));
    // 25 weights of 1 with the typed scale of 25. Starting from all ones leaves only the three
    // leading fields to set.
    std::vector<int32_t> box(28, 1);
    box[0] = 3319;
    box[1] = 25;
    box[2] = 0;
    EXPECT_EQ(open.command.take(), std::vector<std::string>{matrixPreviewLine(box)});
    // Again: nothing changed, nothing previews.
    click(buttonOf(open.dialog, 3348));
    EXPECT_TRUE(open.command.take().empty());

    click(buttonOf(open.dialog, 3010));
    EXPECT_EQ(open.record, matrixSharpenRecord());
    EXPECT_EQ(open.command.take(),
              std::vector<std::string>{matrixPreviewLine(matrixSharpenRecord())});
    EXPECT_EQ(editOf(open.dialog, 3345).text(), "1");
}

}  // namespace
