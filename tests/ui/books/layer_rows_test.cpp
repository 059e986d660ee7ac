// The layer book's row arithmetic without a window: opacity and percent, the scroll bar rule,
// the current index after a removal, and where a dragged row lands.
#include <gtest/gtest.h>

#include "ui/books/book_texts.h"
#include "ui/books/layer/blend_modes.h"
#include "ui/books/layer/layer_rows.h"

namespace {

using namespace layerrows;

TEST(LayerRowsPercent, TypedPercentGivesSixteenBitOpacity) {
    // Expected words: the percent times the single-precision 655.35 (655.349975586), rounded.
    struct Case {
        const char* typed;
        uint16_t want;
    } const cases[] = {
        {"250", 65535},
        {"100", 65535},
        {"1", 655},
        {"50", 32767},
        {"99", 64880},
        {"0", 0},
        {"-5", 0},
        {"abc", 0},
        {"", 0},
        {"12x", 7864},
        {"150", 65535},  // above 100 is clamped, never wrapped through the 16-bit word
        {"99999999999999999999", 65535},
    };
    for (const Case& c : cases)
        EXPECT_EQ(opacityOfPercent(parsePercent(c.typed)), c.want) << c.typed;
}

TEST(LayerRowsPercent, ShownPercentRoundsToNearest) {
    struct Case {
        uint16_t opacity;
        int32_t want;
    } const cases[] = {
        {0, 0}, {65535, 100}, {32767, 50}, {327, 0}, {328, 1}, {655, 1}, {64880, 99}, {0xC000, 75},
    };
    for (const Case& c : cases) EXPECT_EQ(percentOfOpacity(c.opacity), c.want) << c.opacity;
}

TEST(LayerRowsScroll, BarFollowsThirtyNinePixelRows) {
    struct Case {
        int32_t count, top, height;
        bool enabled;
        int32_t maximum;
    } const cases[] = {
        {20, 0, 300, true, 19},  // 300 / 39 = 7 rows fit
        {5, 0, 300, false, 0},  {7, 0, 300, false, 0}, {8, 0, 300, true, 7},
        {3, 0, 117, false, 0},  // 117 / 39 = 3, though three 37-pixel rows would leave room
        {4, 0, 117, true, 3},   {5, 2, 300, true, 4},  // scrolled: kept on to scroll back
        {0, 0, 300, false, 0},  {0, 3, 300, false, 0},
    };
    for (const Case& c : cases) {
        const ScrollState s = scrollStateFor(c.count, c.top, c.height);
        EXPECT_EQ(s.enabled, c.enabled) << c.count << " rows in " << c.height;
        if (c.enabled) {
            EXPECT_EQ(s.maximum, c.maximum);
            EXPECT_EQ(s.position, c.top);
        }
    }
}

TEST(LayerRowsRemoval, CurrentIndexFollowsTheSameLayer) {
    using T = RemovalOutcome::Target;
    struct Case {
        int32_t index, current, count;
        int32_t want;
        T target;
        const char* why;
    } const cases[] = {
        {2, 2, 4, 0, T::child0, "the current layer goes: the bottom layer becomes current"},
        {1, 3, 4, 2, T::unchanged, "a layer below goes: the same layer, one index lower"},
        {3, 1, 4, 1, T::unchanged, "a layer above goes"},
        {0, 0, 1, 0, T::openParent, "the only child goes"},
        {0, 2, 3, 1, T::unchanged, "the bottom goes under the current one"},
        {0, 0, 3, 0, T::child1, "the current bottom goes: the next layer is drawn on"},
        {4, 1, 4, 1, T::unchanged, "no such child"},
        {-1, 1, 4, 1, T::unchanged, "no such child"},
    };
    for (const Case& c : cases) {
        const RemovalOutcome out = currentAfterRemoval(c.index, c.current, c.count);
        EXPECT_EQ(out.current, c.want) << c.why;
        EXPECT_EQ(out.target, c.target) << c.why;
    }
}

TEST(LayerRowsDrop, OwnRowAndBoundaryAboveChangeNothing) {
    // Three rows C, B, A (rows 0..2, 37 px each); B is child 1 on row 1 (y 37..73).
    constexpr int32_t kB = 1;
    for (int32_t y : {37, 50, 73, 19, 20, 36})
        EXPECT_TRUE(dropChangesNothing(kB, insertionIndexAt(y, 0, 3))) << y;
    struct Case {
        int32_t y;
        int32_t want;
    } const cases[] = {
        {18, 3},                 // upper half of C's row: above C, the top
        {0, 3},   {74 + 19, 0},  // lower half of A's row: below A
        {500, 0},                // far below the rows
        {-30, 3},                // just above the list
    };
    for (const Case& c : cases) EXPECT_EQ(insertionIndexAt(c.y, 0, 3), c.want) << c.y;
}

TEST(LayerRowsDrop, FolderRowsTakeDropsAwayFromBoundaries) {
    struct Case {
        int32_t y;
        bool inside;
    } const cases[] = {
        {9, false},  {10, true}, {27, true}, {28, false},
        {45, false}, {46, true}, {64, true}, {65, false},
    };
    for (const Case& c : cases) EXPECT_EQ(insideRowForFolderDrop(c.y), c.inside) << c.y;
}

TEST(LayerRowsDrop, MovedCurrentLayerStaysCurrent) {
    struct Case {
        int32_t source, c, count, want;
    } const cases[] = {
        {0, 3, 3, 2},  // bottom to top
        {2, 0, 3, 0},  // top to bottom
        {0, 2, 3, 1},  // up one
        {3, 1, 4, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(currentAfterMove(c.source, c.c, c.count), c.want) << c.source << " to " << c.c;
}

TEST(LayerRowsRows, TopOfTheStackFirst) {
    // A folder with A (0), B, C (2) lists C, B, A; scrolled by one, B is on top.
    EXPECT_EQ(rowToIndex(0, 0, 3), 2);
    EXPECT_EQ(rowToIndex(2, 0, 3), 0);
    EXPECT_EQ(rowToIndex(0, 1, 3), 1);
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(rowToIndex(indexToRow(i, 1, 3), 1, 3), i);
}

TEST(BlendModes, CodesAndCommands) {
    struct Case {
        int32_t code;
        int want;
    } const cases[] = {{1, 0}, {4, 5}, {6, 10}, {1032, 7}, {1028, 15}, {1030, 0}, {0, 0}};
    for (const Case& c : cases) EXPECT_EQ(blendMenuIndexOfCode(c.code), c.want) << c.code;
    ASSERT_NE(blendModeOfCommand(34166), nullptr);
    EXPECT_EQ(blendModeOfCommand(34166)->code, 1028);
    EXPECT_STREQ(blendModeOfCommand(34156)->text, "ｽｸﾘｰﾝ");
    EXPECT_EQ(blendModeOfCommand(34150), nullptr);
    EXPECT_EQ(blendModeOfCommand(34167), nullptr);
}

TEST(BookTexts, ToolTipsAndHelpIds) {
    EXPECT_STREQ(bookTabToolTip(8), "ﾚｲﾔﾌﾞｯｸ");
    EXPECT_STREQ(bookTabToolTip(-1), "ﾚｲﾔﾌﾞｯｸ");
    EXPECT_STREQ(bookTabToolTip(5), "ｱﾝﾄﾞｩﾌﾞｯｸ");
    EXPECT_STREQ(bookTabToolTip(7), "ｵｰﾌﾟﾝﾌｧｲﾙﾌﾞｯｸ");
    EXPECT_EQ(bookControlToolTip(0), nullptr);
    EXPECT_EQ(bookControlToolTip(1010), nullptr);
    EXPECT_STREQ(bookControlToolTip(1813), "透明度");
    EXPECT_EQ(bookPageHelpId(143), 0x2008Fu);
    EXPECT_EQ(bookControlHelpId(1009), 0x103F1u);
}

}  // namespace
