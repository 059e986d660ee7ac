// Sharing, copy on write, compaction and the mask operations of 16-bit tiles.

#include "engine/bitmap/tiles/pix_blk16.h"

#include <gtest/gtest.h>

#include "engine/bitmap/support/tile_test_util.h"
#include "engine/bitmap/tiles/tile_chunk.h"

namespace JQ {
namespace {

using testutil::filled16;
using testutil::tile16;

// A uniform tile has no block to count, so both shareCount and addShare answer -1, which cannot be
// mistaken for a real count.
TEST(PixBlk16, NewTileIsUniformWithoutBlock) {
    PixBlk16 t(0x1234);
    EXPECT_FALSE(t.hasBlock());
    EXPECT_EQ(t.index, -1);
    EXPECT_EQ(t.depth, 16);
    EXPECT_EQ(t.dirty, 0);
    EXPECT_EQ(t.getPix(5, 9), 0x1234);
    EXPECT_EQ(t.shareCount(), -1);
    EXPECT_EQ(t.addShare(), -1);
}

TEST(PixBlk16, CopiesShareAndWritingOneSharerLeavesTheOther) {
    PixBlk16 a =
        tile16([](int x, int y) { return static_cast<uint16_t>(x + y * 64); }, {.dirty = 1});
    // Copy construction and assignment both take the block itself and raise its count, so three
    // tiles hold one block. They also carry over the dirty byte, unlike share().
    PixBlk16 b(a);
    PixBlk16 c;
    c = a;
    EXPECT_EQ(a.data, b.data);
    EXPECT_EQ(a.data, c.data);
    EXPECT_EQ(a.shareCount(), 3);
    EXPECT_EQ(c.dirty, 1);

    // Writing detaches b first: it gets a block of its own with count 1, and the old block's count
    // falls from 3 to 2. Writing straight into the shared block would change a and c too.
    b.setSample(3, 0, 0xAAAA);
    EXPECT_NE(b.data, a.data);
    EXPECT_EQ(b.getPix(3, 0), 0xAAAA);
    EXPECT_EQ(a.getPix(3, 0), 3);
    EXPECT_EQ(c.getPix(3, 0), 3);
    EXPECT_EQ(a.shareCount(), 2);
    EXPECT_EQ(b.shareCount(), 1);

    // Whole-tile operations must detach just as single writes do. The 1 at column 1 becomes 0xFFFE
    // in c only, and a is left as the sole holder.
    c.invert();
    EXPECT_EQ(a.getPix(1, 0), 1);
    EXPECT_EQ(c.getPix(1, 0), 0xFFFE);
    EXPECT_EQ(a.shareCount(), 1);
}

TEST(PixBlk16, ReleasingOneOfTwoSharersOnlyLowersTheCount) {
    PixBlk16 a = filled16(9);
    PixBlk16 b(a);
    // The ring's count is taken before the release and must be the same after it. A block that
    // still has a holder may not go to the ring, since a goes on reading it.
    const int32_t waiting = blockRing16().count();
    b.release();
    EXPECT_FALSE(b.hasBlock());
    EXPECT_EQ(a.shareCount(), 1);
    EXPECT_EQ(a.getPix(63, 63), 9);
    EXPECT_EQ(blockRing16().count(), waiting);
}

TEST(PixBlk16, ShareKeepsValueAndDirtyByte) {
    PixBlk16 a = filled16(5, {.dirty = 1});
    PixBlk16 b(77);
    // share() takes over the block alone. The uniform value and the dirty byte stay those of b, so
    // here they say nothing about the samples in the block.
    b.share(a);
    EXPECT_EQ(b.value, 77);
    EXPECT_EQ(b.dirty, 0);
    EXPECT_EQ(b.data, a.data);
    EXPECT_EQ(a.shareCount(), 2);
    // A second increment would leave the count one too high, and the block would never be seen as
    // free.
    b.share(a);  // sharing the same block again changes nothing
    EXPECT_EQ(a.shareCount(), 2);
}

// The new block is filled with the uniform value and marked dirty, which is what lets compact()
// turn it back into a uniform tile. A tile that has a block already keeps it.
TEST(PixBlk16, MaterializeFillsAndMarks) {
    PixBlk16 t(0x4321);
    t.materialize();
    ASSERT_TRUE(t.hasBlock());
    EXPECT_EQ(t.dirty, 1);
    EXPECT_EQ(t.getPix(0, 0), 0x4321);
    EXPECT_EQ(t.getPix(63, 63), 0x4321);
    uint16_t* before = t.data;
    t.materialize();
    EXPECT_EQ(t.data, before);
}

// The scratch buffer is filled only for uniform values other than 0 and 0xFFFF. Callers have to
// read through the returned pointer, because the buffer may not have been written.
TEST(PixBlk16, ReadDataUsesSharedConstantsForZeroAndFull) {
    alignas(32) static uint16_t scratch[kTileSamples];
    EXPECT_EQ(PixBlk16(0).readData(scratch), zeroBlock16());
    EXPECT_EQ(PixBlk16(0xFFFF).readData(scratch), fullBlock16());
    EXPECT_EQ(PixBlk16(3).readData(scratch), scratch);
    EXPECT_EQ(scratch[4095], 3);
}

TEST(PixBlk16, CompactionNeedsDirtyAndEqualSamples) {
    // All samples are equal here, yet the block stays: with dirty at 0 compact() does not fold the
    // tile.
    PixBlk16 clean = filled16(7);
    EXPECT_FALSE(clean.compact());
    EXPECT_TRUE(clean.hasBlock());

    PixBlk16 alternating =
        tile16([](int x, int) { return static_cast<uint16_t>(x & 1 ? 5 : 0); }, {.dirty = 1});
    // A failed attempt clears dirty, so the samples are not compared again until something marks
    // the tile.
    EXPECT_FALSE(alternating.compact());
    EXPECT_TRUE(alternating.hasBlock());
    EXPECT_EQ(alternating.dirty, 0);

    // One sample in the middle differs while the first and last agree, so comparing the ends alone
    // would wrongly fold the tile.
    PixBlk16 middle = tile16([](int x, int y) { return static_cast<uint16_t>(x == 30 && y == 30); },
                             {.dirty = 1});
    EXPECT_FALSE(middle.compact());

    PixBlk16 same = filled16(0x5555, {.dirty = 1});
    EXPECT_TRUE(same.compact());
    EXPECT_FALSE(same.hasBlock());
    EXPECT_EQ(same.value, 0x5555);
}

// Only the given width and height are compared, and on success the whole tile takes that value.
// The 9s outside 10 x 20 are lost, so a caller must have no use for them. One column more takes in
// a 9 and the call fails.
TEST(PixBlk16, CompactAreaLooksOnlyAtTheTopLeft) {
    PixBlk16 t = tile16(
        [](int x, int y) { return static_cast<uint16_t>(x < 10 && y < 20 ? 4 : 9); }, {.dirty = 1});
    EXPECT_TRUE(t.compactArea(10, 20));
    EXPECT_EQ(t.value, 4);
    PixBlk16 u = tile16(
        [](int x, int y) { return static_cast<uint16_t>(x < 10 && y < 20 ? 4 : 9); }, {.dirty = 1});
    EXPECT_FALSE(u.compactArea(11, 20));
}

// Writing the value that a uniform tile already has returns without a block. A different value
// fills a new block with 8 first, so the neighbours keep their value.
TEST(PixBlk16, SetSampleOnEqualUniformAllocatesNothing) {
    PixBlk16 t(8);
    t.setSample(1, 1, 8);
    EXPECT_FALSE(t.hasBlock());
    t.setSample(1, 1, 9);
    EXPECT_TRUE(t.hasBlock());
    EXPECT_EQ(t.getPix(1, 1), 9);
    EXPECT_EQ(t.getPix(0, 0), 8);
    EXPECT_EQ(t.dirty, 1);
}

// Given samples, load copies all 4096 of them; given null, it drops the block and makes the tile
// uniform with the second argument.
TEST(PixBlk16, LoadCopiesOrMakesUniform) {
    alignas(32) uint16_t samples[kTileSamples];
    for (int i = 0; i < kTileSamples; ++i) samples[i] = static_cast<uint16_t>(i);
    PixBlk16 t;
    t.load(samples, 3);
    EXPECT_EQ(t.getPix(63, 63), 4095);
    t.load(nullptr, 3);
    EXPECT_FALSE(t.hasBlock());
    EXPECT_EQ(t.value, 3);
}

TEST(PixBlk16Masks, InvertUniformAndSamples) {
    PixBlk16 u(0x00FF);
    u.invert();
    EXPECT_EQ(u.value, 0xFF00);
    PixBlk16 t = filled16(0x1234);
    t.invert();
    EXPECT_EQ(t.getPix(9, 9), 0xEDCB);
    // Inverting maps different samples to different samples, so it cannot make a tile uniform and
    // need not mark it dirty.
    EXPECT_EQ(t.dirty, 0);
}

// Each sample becomes the smaller of itself and the limit. 0xFFFF therefore changes nothing, and 0
// gives a uniform tile without a block.
TEST(PixBlk16Masks, LimitTo) {
    PixBlk16 t = tile16([](int x, int) { return static_cast<uint16_t>(x * 1000); });
    t.limitTo(0xFFFF);
    EXPECT_EQ(t.getPix(63, 0), 63000);
    t.limitTo(5000);
    EXPECT_EQ(t.getPix(3, 0), 3000);
    EXPECT_EQ(t.getPix(63, 0), 5000);
    t.limitTo(0);
    EXPECT_TRUE(t.isUniform(0));
    PixBlk16 u(900);
    u.limitTo(400);
    EXPECT_EQ(u.value, 400);
}

TEST(PixBlk16Masks, UnionTakesTheMaximum) {
    PixBlk16 a(10), b(20);
    a.unionWith(b);
    EXPECT_TRUE(a.isUniform(20));
    PixBlk16 t = tile16([](int x, int) { return static_cast<uint16_t>(x * 100); });
    // 3050 lies between the samples of columns 30 and 31, so the result takes the uniform value up
    // to column 30 and t's samples from 31 on.
    PixBlk16 u(3050);
    u.unionWith(t);
    EXPECT_EQ(u.getPix(0, 0), 3050);
    EXPECT_EQ(u.getPix(40, 0), 4000);
    EXPECT_EQ(u.dirty, 1);  // a block had to be created
    EXPECT_EQ(t.getPix(0, 0), 0);
}

// A full mask is neutral and an empty one wins, so neither case has to work through samples: the
// tile stays as it is, shares the other's block, or becomes uniform 0.
TEST(PixBlk16Masks, IntersectShortcuts) {
    PixBlk16 t = filled16(0x8000);
    PixBlk16 full(0xFFFF);
    t.intersect(full);
    EXPECT_EQ(t.getPix(0, 0), 0x8000);
    PixBlk16 wholeOther(0xFFFF);
    wholeOther.intersect(t);  // becomes a sharing copy of t
    EXPECT_EQ(wholeOther.data, t.data);
    PixBlk16 zero(0);
    zero.intersect(t);
    EXPECT_TRUE(zero.isUniform(0));
    t.intersect(PixBlk16(0));
    EXPECT_TRUE(t.isUniform(0));
    EXPECT_EQ(t.dirty, 0);
}

// The flag picks what happens past 16 bits. 0xFFF0 + 0x20 is 0x10010, which stops at 0xFFFF when
// false and keeps the low bits, 0x10, when true.
TEST(PixBlk16Masks, AddSaturatesOrWraps) {
    PixBlk16 a(0xFFF0);
    a.add(PixBlk16(0x20), false);
    EXPECT_EQ(a.value, 0xFFFF);
    PixBlk16 b(0xFFF0);
    b.add(PixBlk16(0x20), true);
    EXPECT_EQ(b.value, 0x10);
    PixBlk16 t = tile16([](int x, int) { return static_cast<uint16_t>(x == 0 ? 0 : 0xFFF0); });
    PixBlk16 s(0x100);
    s.add(t, false);
    EXPECT_EQ(s.getPix(0, 0), 0x100);
    EXPECT_EQ(s.getPix(1, 0), 0xFFFF);
    EXPECT_EQ(s.dirty, 1);
}

TEST(PixBlk16Masks, GreyFromRgb) {
    PixBlk16 r(0xFFFF), g(0), b(0);
    PixBlk16 out(1);
    out.dirty = 1;
    out.setGrayFromRGB(r, g, b);
    // The weights 76, 151 and 29 add up to 256, so the shift by 8 is the division. Full red alone
    // gives 4980660 >> 8 = 19455.
    EXPECT_TRUE(out.isUniform((76 * 0xFFFF) >> 8));
    EXPECT_EQ(out.dirty, 1);  // untouched on the uniform path
    PixBlk16 gt = tile16([](int x, int) { return static_cast<uint16_t>(x * 1000); });
    PixBlk16 grey;
    grey.setGrayFromRGB(r, gt, PixBlk16(0x1000));
    EXPECT_EQ(grey.getPix(10, 0), (76 * 0xFFFF + 151 * 10000 + 29 * 0x1000) >> 8);
    EXPECT_EQ(grey.dirty, 1);
    // The destination may be one of its sources.
    gt.setGrayFromRGB(gt, gt, gt);
    // Three equal channels give the sample back, 10000, because the weights sum to 256. With the
    // destination as source, each sample has to be read for all three channels before it is
    // overwritten.
    EXPECT_EQ(gt.getPix(10, 0), (256 * 10000) >> 8);
}

// Each call returns the same object by const reference, so callers share it and must copy it
// before changing anything.
TEST(PixBlk16, EmptyTileIsUniformZero) {
    const PixBlk16& e = PixBlk16::emptyTile();
    EXPECT_TRUE(e.isUniform(0));
    EXPECT_EQ(&e, &PixBlk16::emptyTile());
}

}  // namespace
}  // namespace JQ
