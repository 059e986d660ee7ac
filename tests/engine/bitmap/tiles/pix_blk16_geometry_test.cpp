// Copies, conversions, rectangles, flips, turns, masks and reductions of 16-bit tiles.

#include <gtest/gtest.h>

#include <vector>

#include "engine/bitmap/support/tile_test_util.h"
#include "engine/bitmap/tiles/pix_blk1.h"
#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/pix_blk8.h"
#include "engine/bitmap/tiles/value_grid.h"

namespace JQ {
namespace {

using testutil::filled16;
using testutil::tile16;
using testutil::tile8;

// The last argument of reduceFrom: box means or each cell's top-left sample.
constexpr uint8_t kBoxMean = 0;
constexpr uint8_t kPointSampling = 1;

// Values run from 1 to 4096 and differ at each position, so a sample read back tells exactly where
// it came from. The + 1 keeps 0 out, so a cleared sample cannot pass for the one at (0, 0).
uint16_t coord(int x, int y) {
    return static_cast<uint16_t>(y * 64 + x + 1);
}

// Widening repeats the byte in both halves, 0x12 to 0x1212, which maps 0xFF to 0xFFFF with no gap
// at the top. The dirty byte travels with the samples. A uniform source works from its high byte,
// 0xAB00 giving 0xABAB, and replaces the block that u held.
TEST(PixBlk16Convert, FromEightBits) {
    PixBlk8 b = tile8([](int, int) { return uint8_t{0x12}; }, {.dirty = 1});
    PixBlk16 t;
    t.copyFrom(b);
    EXPECT_EQ(t.getPix(7, 7), 0x1212);
    EXPECT_EQ(t.dirty, 1);
    PixBlk16 u = filled16(4);
    u.copyFrom(PixBlk8(0xAB00));
    EXPECT_TRUE(u.isUniform(0xABAB));
}

// Every sample of a tile of all byte and word values against the plain formulas (the
// conversions run sixteen samples at a time).
TEST(PixBlk16Convert, EightAndSixteenBitsEverySampleAsThePlainFormula) {
    testutil::SampleSource source(7);
    std::vector<uint16_t> words(kTileSamples);
    for (uint16_t& w : words) w = static_cast<uint16_t>(source.next() >> 16);
    // Four fixed words pin the edges of narrowing. 0x00FF must give 0 and 0xFF00 must give 0xFF,
    // so the low byte is dropped and never rounded up.
    words[0] = 0;
    words[1] = 0xFFFF;
    words[2] = 0x00FF;
    words[3] = 0xFF00;
    // The cast wraps at 256, so the 4096 samples go through all byte values 16 times.
    const PixBlk8 bytes = tile8([](int x, int y) { return static_cast<uint8_t>(y * 64 + x); });
    PixBlk16 wide;
    wide.copyFrom(bytes);
    const PixBlk16 sixteen = tile16([&](int x, int y) { return words[size_t(y * 64 + x)]; });
    PixBlk8 narrow;
    narrow.convertFrom16(sixteen);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const auto b = static_cast<uint8_t>(y * 64 + x);
            ASSERT_EQ(wide.getPix(x, y), b * 257) << x << "," << y;
            // getPix on an 8-bit tile returns the byte widened again, hence the factor 257 after
            // the shift.
            ASSERT_EQ(narrow.getPix(x, y), (words[size_t(y * 64 + x)] >> 8) * 257) << x << "," << y;
        }
}

// A set bit becomes 0xFFFF and a clear one 0. A uniform one-bit tile makes the destination uniform
// too, even though u starts with a block.
TEST(PixBlk16Convert, FromOneBit) {
    PixBlk1 one(0);
    one.setPixel(0, 0, 0xFFFF);
    one.setPixel(9, 3, 0xFFFF);
    PixBlk16 t;
    t.convertFrom1(one);
    EXPECT_EQ(t.getPix(0, 0), 0xFFFF);
    EXPECT_EQ(t.getPix(1, 0), 0);
    EXPECT_EQ(t.getPix(9, 3), 0xFFFF);
    EXPECT_EQ(t.dirty, 1);
    PixBlk16 u = filled16(3);
    u.convertFrom1(PixBlk1(0xFFFF));
    EXPECT_TRUE(u.isUniform(0xFFFF));
}

// The offset is added on the source side: dst(x, y) = src(x + dx, y + dy). With dx = 5 columns
// 0..58 are written and 59..63 keep their 7; with dx = -5 columns 0..4 keep it.
TEST(PixBlk16Shift, CopiesTheOverlapOnly) {
    const PixBlk16 src = tile16(coord);
    PixBlk16 right = filled16(7);
    src.copyShifted(right, 5, 0);
    EXPECT_EQ(right.getPix(0, 0), coord(5, 0));
    EXPECT_EQ(right.getPix(58, 10), coord(63, 10));
    EXPECT_EQ(right.getPix(59, 10), 7);
    PixBlk16 left = filled16(7);
    src.copyShifted(left, -5, 0);
    EXPECT_EQ(left.getPix(5, 0), coord(0, 0));
    EXPECT_EQ(left.getPix(4, 0), 7);
    PixBlk16 corner(9);
    // At (63, 63) a single sample overlaps, the source's last one, and it lands at (0, 0).
    src.copyShifted(corner, 63, 63);
    EXPECT_EQ(corner.getPix(0, 0), coord(63, 63));
    EXPECT_EQ(corner.getPix(1, 0), 9);
    PixBlk16 far = filled16(7);
    uint16_t* before = far.data;
    // An offset of 64 either way leaves no overlap, so the destination must keep even its block
    // pointer.
    src.copyShifted(far, 64, 0);
    src.copyShifted(far, 0, -64);
    EXPECT_EQ(far.data, before);
    PixBlk16 same;
    // With no offset the whole tile is covered, so the block is shared instead of copied.
    src.copyShifted(same, 0, 0);
    EXPECT_EQ(same.data, src.data);
}

// The columns that held 1 (0..9) lie inside the overlap and the rest already hold 5. After the
// copy all samples are equal, and the tile has to give up its block without a separate call to
// compact.
TEST(PixBlk16Shift, FilledDestinationBecomesUniform) {
    PixBlk16 dst = tile16([](int x, int) { return static_cast<uint16_t>(x < 10 ? 1 : 5); });
    PixBlk16(5).copyShifted(dst, 20, 0);  // overlap is columns 0..43
    EXPECT_TRUE(dst.isUniform(5));
    EXPECT_EQ(dst.dirty, 0);
}

TEST(PixBlk16Shift, ToEightBits) {
    // The high byte carries the column and the low byte is full, so any rounding on the way to 8
    // bits would show up as x + 1.
    const PixBlk16 src = tile16([](int x, int) { return static_cast<uint16_t>(x << 8 | 0xFF); });
    PixBlk8 dst(0);
    src.copyShiftedTo8(dst, 3, 0);
    EXPECT_EQ(dst.getByte(0, 0), 3);
    EXPECT_EQ(dst.getByte(60, 0), 63);
    EXPECT_EQ(dst.getByte(61, 0), 0);
    PixBlk8 whole;
    src.copyShiftedTo8(whole, 0, 0);
    EXPECT_EQ(whole.getByte(12, 12), 12);
}

TEST(PixBlk16Rect, ReadIntoGrid) {
    // The grid is 10 wide and 4 high and stands for 7 in each cell until it gets values. Reading a
    // uniform 7 into it changes nothing, so no values are allocated.
    ValueGrid grid(10, 4, 7);
    PixBlk16(7).readRect(0, 0, 0, 0, 10, 4, grid);
    EXPECT_FALSE(grid.hasValues());
    // Arguments are source corner, grid corner, then size. This fills grid columns 2..4 of rows
    // 1..2, and allocating the values must first spread the old 7 over the other cells, as (0, 0)
    // and (5, 1) show.
    PixBlk16(9).readRect(0, 0, 2, 1, 3, 2, grid);
    ASSERT_TRUE(grid.hasValues());
    EXPECT_EQ(grid.filled, 1);
    EXPECT_EQ(grid.at(0, 0), 7);
    EXPECT_EQ(grid.at(2, 1), 9);
    EXPECT_EQ(grid.at(5, 1), 7);
    // The source rectangle ends at the tile's last sample and the grid rectangle at the grid's
    // last cell, so an off-by-one at either end would be noticed.
    tile16(coord).readRect(60, 62, 6, 2, 4, 2, grid);
    EXPECT_EQ(grid.at(6, 2), coord(60, 62));
    EXPECT_EQ(grid.at(9, 3), coord(63, 63));
}

TEST(PixBlk16Rect, WriteFromGrid) {
    ValueGrid grid(8, 8, 5);
    PixBlk16 t(5);
    t.writeRect(0, 0, 0, 0, 8, 8, grid);
    EXPECT_FALSE(t.hasBlock());
    // ensure() allocates the values filled with the grid's 5. The single changed cell is column 2
    // of row 1 in a grid 8 wide, and the write below starts at that cell.
    grid.ensure();
    grid.values[1 * 8 + 2] = 0x4444;
    t.writeRect(2, 1, 62, 63, 2, 1, grid);
    EXPECT_EQ(t.getPix(62, 63), 0x4444);
    EXPECT_EQ(t.getPix(63, 63), 5);
    EXPECT_EQ(t.getPix(0, 0), 5);
}

TEST(PixBlk16Geometry, FlipsAndTurns) {
    PixBlk16 h = tile16(coord);
    // The result tells whether samples were moved: 1 for a tile with a block, 0 for a uniform one,
    // which looks the same after a flip.
    EXPECT_EQ(h.flipHorizontal(), 1);
    EXPECT_EQ(h.getPix(63, 5), coord(0, 5));
    PixBlk16 v = tile16(coord);
    v.flipVertical();
    EXPECT_EQ(v.getPix(5, 63), coord(5, 0));
    PixBlk16 t1 = tile16(coord);
    // A turn of 1 sends (x, y) to (63 - y, x), so (3, 7) lands at (56, 3). A turn of -1 sends it
    // to (y, 63 - x), here (7, 60).
    t1.turn(1);
    EXPECT_EQ(t1.getPix(63, 0), coord(0, 0));  // top-left to top-right
    EXPECT_EQ(t1.getPix(63 - 7, 3), coord(3, 7));
    PixBlk16 t3 = tile16(coord);
    t3.turn(-1);
    EXPECT_EQ(t3.getPix(0, 63), coord(0, 0));  // top-left to bottom-left
    EXPECT_EQ(t3.getPix(7, 63 - 3), coord(3, 7));
    PixBlk16 t2 = tile16(coord);
    // Turns count modulo 4, so 6 is a half turn.
    t2.turn(6);
    EXPECT_EQ(t2.getPix(63, 63), coord(0, 0));
    PixBlk16 shared = tile16(coord);
    PixBlk16 other(shared);
    // Turning works on a block of its own when the old one is shared; otherwise the other sharer
    // would turn as well.
    shared.turn(1);
    EXPECT_EQ(other.getPix(0, 0), coord(0, 0));
    PixBlk16 u(3);
    EXPECT_EQ(u.flipHorizontal(), 0);
}

TEST(PixBlk16Geometry, FillRectMask) {
    BoundRect r;
    // Both corners belong to the rectangle: columns 10..30 and rows 20..40 are set, and 31 and 41
    // are the first ones outside.
    r.set(10, 20, 30, 40, false);
    r.setValid(true);
    PixBlk16 t;
    t.fillRectMask(0, 0, r);
    EXPECT_EQ(t.getPix(10, 20), 0xFFFF);
    EXPECT_EQ(t.getPix(30, 40), 0xFFFF);
    EXPECT_EQ(t.getPix(9, 20), 0);
    EXPECT_EQ(t.getPix(31, 40), 0);
    EXPECT_EQ(t.getPix(10, 41), 0);
    EXPECT_EQ(t.dirty, 1);
    // The first two arguments are the tile's origin in the rectangle's coordinates. From column 64
    // on the rectangle is out of reach, so the mask collapses to uniform 0 and the earlier block
    // goes.
    t.fillRectMask(64, 0, r);
    EXPECT_TRUE(t.isUniform(0));
    BoundRect big;
    big.set(-5, -5, 200, 200, false);
    big.setValid(true);
    // This tile spans 64..127 both ways, wholly inside -5..200, so it becomes uniform full. Once
    // the rectangle is marked invalid, the same call gives uniform 0.
    t.fillRectMask(64, 64, big);
    EXPECT_TRUE(t.isUniform(0xFFFF));
    big.setValid(false);
    t.fillRectMask(64, 64, big);
    EXPECT_TRUE(t.isUniform(0));
}

// Rectangles may hold their corners in either order; the mask covers the same area.
TEST(PixBlk16Geometry, FillRectMaskOfAReversedRectangle) {
    BoundRect reversed;
    reversed.set(30, 40, 10, 20, false);
    PixBlk16 t;
    t.fillRectMask(0, 0, reversed);
    EXPECT_EQ(t.getPix(10, 20), 0xFFFF);
    EXPECT_EQ(t.getPix(30, 40), 0xFFFF);
    EXPECT_EQ(t.getPix(9, 20), 0);
    EXPECT_EQ(t.getPix(31, 40), 0);
    BoundRect big;
    big.set(200, 200, -5, -5, false);
    t.fillRectMask(64, 64, big);
    EXPECT_TRUE(t.isUniform(0xFFFF));
}

TEST(PixBlk16Geometry, FillSpanRunsOnAndSettles) {
    PixBlk16 t(0);
    // Ten samples from column 60 fill 60..63 of row 0 and go on with 0..5 of row 1.
    t.fillSpan(60, 0, 10, 9);
    EXPECT_EQ(t.getPix(63, 0), 9);
    EXPECT_EQ(t.getPix(5, 1), 9);
    EXPECT_EQ(t.getPix(6, 1), 0);
    t.fillSpan(0, 0, 4096, 2);
    EXPECT_TRUE(t.isUniform(2));
    // Only 64 samples are left from the start of row 63, although 1000 are asked for.
    t.fillSpan(0, 63, 1000, 3);  // clipped at the tile's end
    EXPECT_EQ(t.getPix(63, 63), 3);
}

TEST(PixBlk16Reduce, UniformSourcesAndQuarters) {
    PixBlk16 s0(0), s1(0), s2(0), s3(0xFFFF);
    // Sources are listed row by row, and at step 2 each one fills a 32 x 32 quarter of the result.
    // The last one is therefore the bottom right quarter.
    const PixBlk16* src[4] = {&s0, &s1, &s2, &s3};
    PixBlk16 t;
    t.reduceFrom(2, src, nullptr, kBoxMean);
    ASSERT_TRUE(t.hasBlock());
    EXPECT_EQ(t.getPix(0, 0), 0);
    EXPECT_EQ(t.getPix(40, 10), 0);
    EXPECT_EQ(t.getPix(10, 40), 0);
    EXPECT_EQ(t.getPix(40, 40), 0xFFFF);
    // Four uniform sources of one value need no block, and the block from the previous call is
    // dropped.
    const PixBlk16* same[4] = {&s0, &s0, &s0, &s0};
    t.reduceFrom(2, same, nullptr, kBoxMean);
    EXPECT_TRUE(t.isUniform(0));
}

TEST(PixBlk16Reduce, BoxMeans) {
    // Step 4: a cell holding 0..15 gives 120 / 16 = 7.
    PixBlk16 cell = tile16([](int x, int y) { return static_cast<uint16_t>((y % 4) * 4 + x % 4); });
    std::vector<const PixBlk16*> src4(16, &cell);
    PixBlk16 t;
    t.reduceFrom(4, src4.data(), nullptr, kBoxMean);
    EXPECT_EQ(t.getPix(0, 0), 7);
    EXPECT_EQ(t.getPix(63, 63), 7);
    // Step 3 over 65535 everywhere: the reciprocal gives 65534.
    PixBlk16 full = filled16(0xFFFF);
    PixBlk16 zero = filled16(0);
    std::vector<const PixBlk16*> src3(9, &full);
    src3[8] = &zero;  // so the sources are not one uniform value
    t.reduceFrom(3, src3.data(), nullptr, kBoxMean);
    // The nine samples all come from the first source. Their sum is 589815 and the exact mean
    // 65535, so the result is one low, and the test fixes that rounding.
    EXPECT_EQ(t.getPix(0, 0), 65534);
    // Point sampling takes each cell's top-left sample.
    PixBlk16 ramp = tile16([](int x, int) { return static_cast<uint16_t>(x); });
    std::vector<const PixBlk16*> src2(4, &ramp);
    t.reduceFrom(2, src2.data(), nullptr, kPointSampling);
    // Column 3 of the result covers source columns 6 and 7; a mean would also give 6 after
    // truncation, from 6.5.
    EXPECT_EQ(t.getPix(3, 0), 6);
    // Step 12 (division) and step 1 (a share of the source).
    std::vector<const PixBlk16*> src12(144, &ramp);
    t.reduceFrom(12, src12.data(), nullptr, kBoxMean);
    EXPECT_EQ(t.getPix(0, 0), (0 + 1 + 2 + 3 + 4 + 5 + 6 + 7 + 8 + 9 + 10 + 11) / 12);
    // At step 1 only the first entry of the list is needed, and its block is shared, not copied.
    t.reduceFrom(1, src2.data(), nullptr, kBoxMean);
    EXPECT_EQ(t.data, ramp.data);
}

TEST(PixBlk16Reduce, AlphaWeightedMean) {
    PixBlk16 colour = tile16([](int x, int) { return static_cast<uint16_t>(x * 100); });
    PixBlk16 alpha = tile16(
        [](int x, int y) { return static_cast<uint16_t>(x % 2 == 0 && y % 2 == 0 ? 1 : 0); });
    PixBlk16 none(0);
    std::vector<const PixBlk16*> src(4, &colour);
    std::vector<const PixBlk16*> alphas(4, &alpha);
    PixBlk16 t;
    t.reduceFrom(2, src.data(), alphas.data(), kBoxMean);
    // Column 1 covers source columns 2 and 3, with values 200 and 300. The alpha is 1 at the even
    // position alone, so the result is 200 where a plain mean would be 250.
    EXPECT_EQ(t.getPix(1, 0), 200);  // only the even column counts
    std::vector<const PixBlk16*> noAlpha(4, &none);
    // When the weights of a cell add up to 0 there is nothing to divide by, and the result is 0.
    t.reduceFrom(2, src.data(), noAlpha.data(), kBoxMean);
    EXPECT_TRUE(t.isUniform(0));
}

}  // namespace
}  // namespace JQ
