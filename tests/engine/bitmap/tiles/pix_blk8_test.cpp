// 8-bit tiles: sharing, conversions, shifted copies, rectangles and masked blends.

#include "engine/bitmap/tiles/pix_blk8.h"

#include <gtest/gtest.h>

#include "engine/bitmap/support/tile_test_util.h"
#include "engine/bitmap/tiles/pix_blk1.h"
#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/value_grid.h"

namespace JQ {
namespace {

using testutil::tile16;
using testutil::tile8;

// Samples run from 0 at (0, 0) to 63 + 3 * 63 = 252 at (63, 63), so the cast loses nothing inside
// a tile and neighbours in a row or column always differ.
uint8_t pattern(int x, int y) {
    return static_cast<uint8_t>(x + 3 * y);
}

// The low byte is dropped and the high byte repeated: 0x12FF becomes 0x12 * 257 = 0x1212. Uniform
// tiles thus read back as the same 16-bit value that a stored byte would widen to.
TEST(PixBlk8, ValueKeepsTheHighByteInBothHalves) {
    PixBlk8 t(0x12FF);
    EXPECT_EQ(t.value, 0x1212);
    EXPECT_EQ(t.depth, 8);
    t.setUniform(0xABCD);
    EXPECT_EQ(t.value, 0xABAB);
    EXPECT_EQ(t.getPix(1, 1), 0xABAB);
}

TEST(PixBlk8, CopyOnWrite) {
    PixBlk8 a = tile8(pattern);
    PixBlk8 b(a);
    EXPECT_EQ(a.shareCount(), 2);
    // Asking for writable data gives b a block of its own before the write, so a keeps its 0 and
    // is again the only holder of the old block.
    b.writableData()[0] = 200;
    EXPECT_EQ(a.getByte(0, 0), 0);
    EXPECT_EQ(b.getByte(0, 0), 200);
    EXPECT_EQ(a.shareCount(), 1);
}

TEST(PixBlk8Convert, FromOneBit) {
    PixBlk1 one(0);
    one.setPixel(0, 0, 0xFFFF);  // first bit byte 0x80
    PixBlk8 t;
    t.convertFrom1(one);
    EXPECT_EQ(t.getByte(0, 0), 255);
    for (int x = 1; x < 8; ++x) EXPECT_EQ(t.getByte(x, 0), 0);
    EXPECT_EQ(t.dirty, 1);
    // A uniform source needs no samples, so this conversion also has to let go of the block that
    // the first one left in t.
    t.convertFrom1(PixBlk1(0xFFFF));
    EXPECT_FALSE(t.hasBlock());
    EXPECT_EQ(t.value, 0xFFFF);
}

// 0x12FF lies just below 0x1300, so rounding to the nearest byte would give 0x13. The expected
// 0x12 pins plain truncation.
TEST(PixBlk8Convert, FromSixteenBitsDropsTheLowByte) {
    PixBlk16 src =
        tile16([](int x, int) { return static_cast<uint16_t>(x == 0 ? 0x12FF : 0x1300); });
    PixBlk8 t(src);
    EXPECT_EQ(t.getByte(0, 0), 0x12);
    EXPECT_EQ(t.getByte(1, 0), 0x13);
    PixBlk8 u(PixBlk16(0xABCD));
    EXPECT_FALSE(u.hasBlock());
    EXPECT_EQ(u.value, 0xABAB);
}

TEST(PixBlk8Shift, BetweenEightBitTiles) {
    const PixBlk8 src = tile8(pattern);
    PixBlk8 dst(0x0700);
    // Destination (x, y) takes source (x + 63, y + 63), so only (0, 0) has a source sample. The
    // rest must keep the 7 that the destination held as a uniform value, now written out into its
    // block.
    src.copyShifted(dst, 63, 63);
    EXPECT_EQ(dst.getByte(0, 0), pattern(63, 63));
    EXPECT_EQ(dst.getByte(1, 0), 7);
    PixBlk8 far = tile8(pattern);
    // A shift by a whole tile width in either direction leaves no overlap, so the destination
    // stays as it was.
    src.copyShifted(far, 64, 0);
    src.copyShifted(far, -64, 0);
    EXPECT_EQ(far.getByte(5, 5), pattern(5, 5));
    PixBlk8 fill = tile8([](int x, int) { return static_cast<uint8_t>(x < 3 ? 1 : 9); });
    // The uniform 9 covers columns 0 to 53, since x + 10 must stay below 64. Columns 54 to 63
    // already hold 9, so the whole tile becomes even and gives up its block.
    PixBlk8(0x0900).copyShifted(fill, 10, 0);
    EXPECT_FALSE(fill.hasBlock());
    EXPECT_EQ(fill.value, 0x0909);
}

TEST(PixBlk8Shift, ToAndFromSixteenBits) {
    const PixBlk8 src = tile8(pattern);
    PixBlk16 wide(0x0505);
    // Widening repeats the byte: 2 becomes 2 * 257 = 0x0202. Column 62 would need source column
    // 64, which is outside, so it keeps 0x0505.
    src.copyShiftedTo16(wide, 2, 0);
    EXPECT_EQ(wide.getPix(0, 0), pattern(2, 0) * 257);
    EXPECT_EQ(wide.getPix(62, 0), 0x0505);
    PixBlk16 same;
    src.copyShiftedTo16(same, 0, 0);
    EXPECT_EQ(same.getPix(4, 4), pattern(4, 4) * 257);

    const PixBlk16 s16 = tile16([](int x, int y) { return static_cast<uint16_t>((x + y) << 8); });
    PixBlk8 d(0);
    d.copyShiftedFrom16(s16, 63, 63);  // the source's (0, 0) lands on (63, 63)
    EXPECT_EQ(d.getByte(63, 63), 0);
    // Here the offset moves the source right and down, the opposite sense to copyShifted:
    // destination (12, 1) reads source (10, 0), which holds 10 << 8.
    d.copyShiftedFrom16(s16, 2, 1);
    EXPECT_EQ(d.getByte(2, 1), 0);
    EXPECT_EQ(d.getByte(12, 1), 10);
    EXPECT_EQ(d.getByte(1, 1), 0);
}

TEST(PixBlk8Rect, GridTransfers) {
    ValueGrid grid(4, 4, 0x3333);
    // The tile's value widens to 0x3333, which the grid already stands for, so no values array is
    // made.
    PixBlk8(0x3300).readRect(0, 0, 0, 0, 4, 4, grid);
    EXPECT_FALSE(grid.hasValues());
    // The arguments are the tile corner, the grid corner and the size. Grid cells (1, 1) to (2, 2)
    // receive tile samples (10, 10) to (11, 11), and the other cells are filled with the old
    // 0x3333.
    tile8(pattern).readRect(10, 10, 1, 1, 2, 2, grid);
    EXPECT_EQ(grid.at(1, 1), pattern(10, 10) * 257);
    EXPECT_EQ(grid.at(0, 0), 0x3333);
    PixBlk8 t(0x3300);
    // For writing, the grid corner comes first and the tile corner second, so grid cell (1, 1)
    // lands on (61, 61).
    t.writeRect(0, 0, 60, 60, 4, 4, grid);
    EXPECT_EQ(t.getByte(61, 61), pattern(10, 10));
    EXPECT_EQ(t.getByte(60, 60), 0x33);
    // Writing what the uniform tile already holds must not give it a block.
    PixBlk8 u(0x3300);
    u.writeRect(0, 0, 0, 0, 4, 4, ValueGrid(4, 4, 0x3333));
    EXPECT_FALSE(u.hasBlock());
}

struct BlendCase {
    uint8_t d, s, m, want;
};

// The expected bytes agree with d + (s - d) * m / 255: for d = 200, s = 100, m = 127 that is 200 -
// 49.8, giving 150. Mask 0 keeps d and mask 255 gives s exactly.
TEST(PixBlk8Blend, SampleFormula) {
    for (BlendCase c :
         {BlendCase{0, 255, 128, 128}, BlendCase{255, 0, 128, 127}, BlendCase{200, 100, 127, 150},
          BlendCase{10, 20, 1, 10}, BlendCase{77, 200, 0, 77}, BlendCase{77, 200, 255, 200}}) {
        PixBlk8 d = tile8([&](int, int) { return c.d; });
        PixBlk8 s = tile8([&](int, int) { return c.s; });
        // Only column 5 has weight, so column 4 shows that a zero mask sample leaves its
        // neighbour's result alone.
        PixBlk8 m = tile8([&](int x, int) { return x == 5 ? c.m : uint8_t{0}; });
        d.blendMasked(s, m);
        EXPECT_EQ(d.getByte(5, 0), c.want) << int(c.d) << " " << int(c.s) << " " << int(c.m);
        EXPECT_EQ(d.getByte(4, 0), c.d);
        // The same through a uniform mask.
        PixBlk8 du(static_cast<uint16_t>(c.d << 8)), su(static_cast<uint16_t>(c.s << 8));
        du.blendMasked(su, PixBlk8(static_cast<uint16_t>(c.m << 8)));
        EXPECT_EQ(du.getByte(0, 0), c.want);
    }
}

TEST(PixBlk8Blend, UniformMasks) {
    PixBlk8 d = tile8(pattern);
    d.dirty = 0;
    PixBlk8 s = tile8([](int, int) { return uint8_t{9}; });
    d.blendMasked(s, PixBlk8(0));
    EXPECT_EQ(d.dirty, 0);
    EXPECT_EQ(d.getByte(3, 3), pattern(3, 3));
    // A full mask makes the result equal to the source, so d shares the block of s instead of
    // copying samples; the equal pointers check that.
    d.blendMasked(s, PixBlk8(0xFFFF));
    EXPECT_EQ(d.data, s.data);
}

}  // namespace
}  // namespace JQ
