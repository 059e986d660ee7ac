// 1-bit tiles: bits, thresholds and the transfers made through 16-bit tiles.

#include "engine/bitmap/tiles/pix_blk1.h"

#include <gtest/gtest.h>

#include "engine/bitmap/support/tile_test_util.h"
#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/value_grid.h"

namespace JQ {
namespace {

using testutil::tile16;

// The constructor settles any value to 0 or 0xFFFF by its top bit, so code that reads value never
// meets anything in between.
TEST(PixBlk1, UniformFromTheTopBit) {
    struct Case {
        uint16_t v, want;
    };
    for (Case c : {Case{0x8000, 0xFFFF}, Case{0x7FFF, 0}, Case{0xFFFF, 0xFFFF}, Case{1, 0}})
        EXPECT_EQ(PixBlk1(c.v).value, c.want) << c.v;
    EXPECT_EQ(PixBlk1().depth, 1);
}

TEST(PixBlk1, SetPixelOnUniformTiles) {
    PixBlk1 full(0xFFFF);
    // 0x8000 counts as set, which the tile is already, so no bits are allocated. 0x7FFF counts as
    // clear and forces them.
    full.setPixel(3, 3, 0x8000);
    EXPECT_FALSE(full.hasBits());
    full.setPixel(3, 3, 0x7FFF);
    ASSERT_TRUE(full.hasBits());
    // A row takes 8 bytes, so row 3 starts at byte 24. Pixel 3 is the bit 0x10 counted from the
    // top, and 0xFF without it is 0xEF.
    EXPECT_EQ(full.bits[3 * 8], 0xEF);
    EXPECT_EQ(full.bits[0], 0xFF);
    EXPECT_EQ(full.getPixel(3, 3), 0);
    EXPECT_EQ(full.getPixel(4, 3), 0xFFFF);
    EXPECT_EQ(full.dirty, 1);
}

// Copies get bits of their own, where 16-bit tiles share a block until one is written. Assigning a
// uniform tile drops the bits.
TEST(PixBlk1, CopyingCopiesTheBits) {
    PixBlk1 a(0);
    a.setPixel(9, 0, 0xFFFF);
    PixBlk1 b(a);
    ASSERT_NE(a.bits, b.bits);
    b.setPixel(9, 0, 0);
    EXPECT_EQ(a.getPixel(9, 0), 0xFFFF);
    PixBlk1 c;
    c = a;
    EXPECT_EQ(c.getPixel(9, 0), 0xFFFF);
    c = PixBlk1(0xFFFF);
    EXPECT_FALSE(c.hasBits());
}

TEST(PixBlk1, ThresholdSetsFromExactlyTheLevel) {
    PixBlk16 t = tile16([](int x, int) { return static_cast<uint16_t>(x == 0 ? 0x8000 : 0x7FFF); });
    PixBlk1 one;
    // assignThreshold takes no level and cuts at 0x8000, with the level itself counting as set.
    one.assignThreshold(t);
    EXPECT_EQ(one.getPixel(0, 0), 0xFFFF);
    EXPECT_EQ(one.getPixel(1, 0), 0);
    PixBlk1 all(t, 0);
    EXPECT_FALSE(all.hasBits());
    EXPECT_EQ(all.value, 0xFFFF);
    PixBlk1 u(PixBlk16(0x9000), 0x8000);
    EXPECT_EQ(u.value, 0xFFFF);
    EXPECT_EQ(u.dirty, 0);
}

TEST(PixBlk1, CompactOnlyZeroOrFullBytes) {
    PixBlk1 t(0);
    t.materialize();
    std::fill_n(t.bits, PixBlk1::kBytes, 0x0F);
    EXPECT_FALSE(t.compact());
    EXPECT_TRUE(t.hasBits());
    EXPECT_EQ(t.dirty, 0);
    std::fill_n(t.bits, PixBlk1::kBytes, 0xFF);
    // The failed compact() above left dirty at 0, and without this mark the full tile would keep
    // its bits.
    t.dirty = 1;
    EXPECT_TRUE(t.compact());
    EXPECT_EQ(t.value, 0xFFFF);
}

TEST(PixBlk1, RectanglesGoThroughSixteenBits) {
    PixBlk1 t(0);
    ValueGrid grid(2, 1, 0);
    grid.ensure();
    grid.values[0] = 0xFFFF;
    // 0x7000 is below the half-way level, so it is stored as a clear bit, and the grid's exact
    // value is not kept.
    grid.values[1] = 0x7000;
    t.writeRect(0, 0, 10, 20, 2, 1, grid);
    EXPECT_EQ(t.getPixel(10, 20), 0xFFFF);
    EXPECT_EQ(t.getPixel(11, 20), 0);
    ValueGrid out(3, 1, 0);
    t.readRect(9, 20, 0, 0, 3, 1, out);
    EXPECT_EQ(out.at(0, 0), 0);
    EXPECT_EQ(out.at(1, 0), 0xFFFF);
}

TEST(PixBlk1, ShiftedFromSixteenBits) {
    PixBlk16 src =
        tile16([](int x, int y) { return static_cast<uint16_t>(x == 0 && y == 0 ? 0xFFFF : 0); });
    PixBlk1 t(0);
    // The offset is where the source's corner lies in this tile, so t(x, y) = src(x - 5, y - 7),
    // the opposite sign to PixBlk16::copyShifted. At 64 nothing overlaps and no bits are made.
    t.copyShiftedFrom(src, 5, 7);  // src sits at (5, 7) from this tile
    EXPECT_EQ(t.getPixel(5, 7), 0xFFFF);
    EXPECT_EQ(t.getPixel(0, 0), 0);
    PixBlk1 u(0);
    u.copyShiftedFrom(src, 64, 0);
    EXPECT_FALSE(u.hasBits());
}

}  // namespace
}  // namespace JQ
