// The canvas-size (24 bytes) and image-resolution (28 bytes) parameter blocks: field order and
// byte order, and every value their dialogs cannot hold refused without touching the fields.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "app/dialog_params/edit_size_dpi_params.h"
#include "app/dialog_params/edit_size_params.h"
#include "doc_command_fixture.h"

namespace {

using doctest::intBlock;

// Checks two parameter classes by turning lists of integers into byte blocks with intBlock,
// loading them, and comparing fields and saved bytes. The canvas block holds six integers, the
// resolution block seven, and each loader demands its exact length. The refusal tests walk a table
// of blocks with one thing wrong, after giving a few fields values that the rows do not contain,
// so a loader that stores before it has finished checking is caught.
TEST(EditSizeBlocks, FieldsTravelInOrderBothWays) {
    EditSizeParams canvas;
    ASSERT_TRUE(canvas.loadParams(intBlock({4, 641, 480, 1, 0, 300})));
    EXPECT_EQ(canvas.anchor, 4);
    EXPECT_EQ(canvas.width, 641);
    EXPECT_EQ(canvas.height, 480);
    EXPECT_EQ(canvas.widthUnit, 1);
    EXPECT_EQ(canvas.resolution, 300);
    // The 0xAA fill makes a byte that saveParams skips show up in the comparison.
    std::vector<uint8_t> out(24, 0xAA);
    ASSERT_TRUE(canvas.saveParams(out));
    EXPECT_EQ(out, intBlock({4, 641, 480, 1, 0, 300}));

    EditSizeDpiParams dpi;
    // 15000 and 2880 are the largest size and resolution taken: 15001 and 2881 are refused further
    // down.
    ASSERT_TRUE(dpi.loadParams(intBlock({15000, 1, 0, 1, 2880, 0, 1})));
    EXPECT_EQ(dpi.width, 15000);
    EXPECT_EQ(dpi.height, 1);
    EXPECT_EQ(dpi.resolution, 2880);
    EXPECT_EQ(dpi.keepAspect, 0);
    EXPECT_EQ(dpi.fixedFileSize, 1);
    std::vector<uint8_t> dpiOut(28, 0xAA);
    ASSERT_TRUE(dpi.saveParams(dpiOut));
    EXPECT_EQ(dpiOut, intBlock({15000, 1, 0, 1, 2880, 0, 1}));

    // One byte more than the canvas block's 24: the save must fail and write nothing, not even the
    // part that would fit.
    std::vector<uint8_t> wrong(25, 0xAA);
    EXPECT_FALSE(canvas.saveParams(wrong));
    EXPECT_EQ(wrong, std::vector<uint8_t>(25, 0xAA));
}

struct RefusedBlock {
    std::vector<uint8_t> block;
    const char* why;
};

TEST(EditSizeBlocks, CanvasBlockOutsideTheDialogIsRefused) {
    // Order: anchor, width, height, width unit, height unit, resolution. Anchor 9 is the first
    // value past the range, as 8 loads in the next test. The last two rows hold five and seven
    // integers.
    const RefusedBlock cases[] = {
        {intBlock({-1, 10, 10, 0, 0, 72}), "anchor below 0"},
        {intBlock({9, 10, 10, 0, 0, 72}), "anchor past the bottom right"},
        {intBlock({0, 0, 10, 0, 0, 72}), "width 0"},
        {intBlock({0, 10, 15001, 0, 0, 72}), "height past 15000"},
        {intBlock({0, 10, 10, 2, 0, 72}), "width unit not in the list"},
        {intBlock({0, 10, 10, 0, -1, 72}), "height unit not in the list"},
        {intBlock({0, 10, 10, 0, 0, 0}), "resolution 0"},
        {intBlock({0, 10, 10, 0, 0}), "20 bytes"},
        {intBlock({0, 10, 10, 0, 0, 72, 0}), "28 bytes"},
    };
    for (const RefusedBlock& c : cases) {
        EditSizeParams p;
        // The rows with a bad resolution begin with anchor 0 and width 10, so storing them before
        // the resolution is checked would replace 7 and 33.
        p.anchor = 7;
        p.width = 33;
        EXPECT_FALSE(p.loadParams(c.block)) << c.why;
        EXPECT_EQ(p.anchor, 7) << c.why;
        EXPECT_EQ(p.width, 33) << c.why;
    }
}

// The canvas dialog keeps the document's resolution, which its file may have set past what the
// resolution field takes.
TEST(EditSizeBlocks, CanvasBlockTakesAnyResolutionOfADocument) {
    // 2881 is refused in the resolution block, yet here even INT32_MAX must load; 0 stays refused
    // in both.
    for (const int32_t dpi : {1, 2881, 4000, INT32_MAX}) {
        EditSizeParams p;
        ASSERT_TRUE(p.loadParams(intBlock({8, 15000, 1, 1, 0, dpi}))) << dpi;
        EXPECT_EQ(p.resolution, dpi);
        EXPECT_EQ(p.anchor, 8);
        EXPECT_EQ(p.widthUnit, 1);
    }
}

TEST(EditSizeBlocks, ResolutionBlockOutsideTheDialogIsRefused) {
    const RefusedBlock cases[] = {
        {intBlock({0, 10, 0, 0, 72, 1, 0}), "width 0"},
        {intBlock({10, 15001, 0, 0, 72, 1, 0}), "height past 15000"},
        {intBlock({10, 10, 3, 0, 72, 1, 0}), "width unit not in the list"},
        {intBlock({10, 10, 0, 0, 0, 1, 0}), "resolution 0"},
        {intBlock({10, 10, 0, 0, 2881, 1, 0}), "resolution past 2880"},
        {intBlock({10, 10, 0, 0, 72, 2, 0}), "keep aspect not a flag"},
        {intBlock({10, 10, 0, 0, 72, 1, -1}), "fixed file size not a flag"},
        {intBlock({10, 10, 0, 0, 72, 1}), "24 bytes"},
    };
    for (const RefusedBlock& c : cases) {
        EditSizeDpiParams p;
        // No row holds 150. The row whose last flag is -1 has a good 72 before it, which must not
        // be stored either.
        p.resolution = 150;
        EXPECT_FALSE(p.loadParams(c.block)) << c.why;
        EXPECT_EQ(p.resolution, 150) << c.why;
    }
}

}  // namespace
