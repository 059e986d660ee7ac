/*
 * Checks the moving stripe overlay at three levels: the bytes of the generated pattern, the
 * drawing of one 64 x 64 window of it through a 1-bit mask into three display tiles, and the root
 * that picks the windows and draws with them. A zero byte leaves a pixel alone, a low one such as
 * 21 lightens it and 128 or 233 darken it. The root moves two window starts through one shared
 * pattern in opposite directions, so what it draws depends on how often advanceStripes ran before.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/bitmap/tiles/pix_blk1.h"
#include "engine/bitmap/tiles/pix_blk8.h"
#include "engine/tree/root/fbitmap_root.h"
#include "engine/tree/root/stripe_pattern.h"

using namespace JQ;

namespace {

// One diagonal period of the pattern, as the published ramp.
constexpr std::array<uint8_t, 16> kRamp = {0,   21,  42,  63,  85, 106, 127, 148,
                                           170, 191, 212, 233, 0,  0,   0,   0};

struct PatternCase {
    int x, y;
    uint8_t want;
};

TEST(RootStripes, PatternBytesFollowTheDiagonalRamp) {
    std::vector<uint8_t> pattern(kStripePatternBytes);
    buildDiagonalStripePattern(std::span<uint8_t, kStripePatternBytes>(pattern));
    // The ramp index is (x + y) % 16. For (20, 1) it is 21 % 16 = 5, giving 106; for (63, 121) it
    // is 184 % 16 = 8, giving 170; (12, 0) falls on the four zero bytes at the ramp's end.
    for (const PatternCase& c : std::vector<PatternCase>{{0, 0, 0},
                                                         {5, 6, 233},
                                                         {12, 0, 0},
                                                         {20, 1, 106},
                                                         {63, 121, 170},
                                                         {63, 127, 0},
                                                         {11, 0, 233}}) {
        EXPECT_EQ(pattern[static_cast<size_t>(c.y * 64 + c.x)], c.want) << c.x << "," << c.y;
    }
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 64; ++x) {
            ASSERT_EQ(pattern[static_cast<size_t>(y * 64 + x)], kRamp[(x + y) % 16]) << x << y;
        }
    }
}

// Three display tiles of one value each, and a mask with only the left half set.
struct StripeScene {
    // Multiplying by 257 puts the same byte in both halves of the 16-bit value: 250 * 257 is
    // 0xFAFA, which getByte is expected to read as 250.
    std::array<PixBlk8, 3> tiles{PixBlk8(250 * 257), PixBlk8(10 * 257), PixBlk8(128 * 257)};
    PixBlk1 mask{0};
    StripeScene() {
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 32; ++x) mask.setPixel(x, y, 0xFFFF);
        }
    }
};

TEST(RootStripes, LightenAndDarkenOnlyWhereTheMaskIsSet) {
    StripeScene s;
    std::vector<uint8_t> window(4096, 0);
    window[0] = 21;            // (0, 0): lighten by 42
    window[1] = 233;           // (1, 0): darken by 212
    window[40] = 21;           // (40, 0): mask clear
    window[64 * 5 + 3] = 128;  // darken by 2
    drawStripesThroughMask(window.data(), s.tiles, s.mask);
    struct Want {
        int x, y;
        std::array<uint8_t, 3> rgb;
    };
    // Results clamp to a byte: at (0, 0) 250 + 42 gives 255, at (1, 0) 10 - 212 gives 0. Pixel (2,
    // 0) is under the mask, but its window byte is 0, so it keeps its values.
    for (const Want& w : std::vector<Want>{{0, 0, {255, 52, 170}},
                                           {1, 0, {38, 0, 0}},
                                           {40, 0, {250, 10, 128}},
                                           {3, 5, {248, 8, 126}},
                                           {2, 0, {250, 10, 128}}}) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(s.tiles[static_cast<size_t>(c)].getByte(w.x, w.y),
                      w.rgb[static_cast<size_t>(c)])
                << w.x << "," << w.y << " channel " << c;
        }
    }
}

TEST(RootStripes, AnEmptyMaskLeavesTheTilesUniform) {
    StripeScene s;
    std::vector<uint8_t> window(4096, 21);
    drawStripesThroughMask(window.data(), s.tiles, PixBlk1(0));
    // A mask without set pixels must not give the tiles a pixel block. The same untouched scene is
    // then reused with a full mask.
    for (const PixBlk8& t : s.tiles) EXPECT_FALSE(t.hasBlock());
    drawStripesThroughMask(window.data(), s.tiles, PixBlk1(0xFFFF));  // uniform set: all pixels
    EXPECT_EQ(s.tiles[0].getByte(63, 63), 255);
    EXPECT_EQ(s.tiles[1].getByte(63, 63), 52);
}

TEST(RootStripes, SourcesMoveInOppositeDirectionsAndWrapAfter64Steps) {
    FBitmapRoot root(10, 10);
    const uint8_t* base = root.stripePattern.get();
    EXPECT_EQ(root.selectionStripeSource().data(), base);
    EXPECT_EQ(root.editStripeSource().data(), base + 64);
    root.advanceStripes();
    EXPECT_EQ(root.selectionStripeSource().data(), base + 1);
    EXPECT_EQ(root.editStripeSource().data(), base + 63);
    // Starts at 1 because one step was already made above; 64 in all bring both phases back to 0.
    for (int i = 1; i < 64; ++i) root.advanceStripes();
    EXPECT_EQ(root.stripePhaseA, 0);
    EXPECT_EQ(root.stripePhaseB, 0);
    // The selection window at phase 0 is the pattern itself: byte (5, 6) of the window is 233.
    EXPECT_EQ(root.selectionStripeSource()[6 * 64 + 5], 233);
}

TEST(RootStripes, RootDrawsItsWindowsThroughTheMask) {
    FBitmapRoot root(10, 10);
    root.advanceStripes();  // selection window starts at byte 1: pixel (0, 0) reads d = 1 -> 21
    std::array<PixBlk8, 3> tiles{PixBlk8(0), PixBlk8(0), PixBlk8(0)};
    root.drawSelectionStripes(tiles, PixBlk1(0xFFFF));
    EXPECT_EQ(tiles[0].getByte(0, 0), 42);
    std::array<PixBlk8, 3> edit{PixBlk8(0), PixBlk8(0), PixBlk8(0)};
    // The edit window starts at byte 63 (column 63, row 0: d = 63, a zero byte); its next bytes
    // are the pattern's row 1 (d = 1 and 2).
    root.drawEditStripes(edit, PixBlk1(0xFFFF));
    EXPECT_EQ(edit[0].getByte(0, 0), 0);
    EXPECT_EQ(edit[0].getByte(1, 0), 42);
    EXPECT_EQ(edit[0].getByte(2, 0), 84);
}

}  // namespace
