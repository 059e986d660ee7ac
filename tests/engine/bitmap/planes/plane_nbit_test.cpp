// Single-plane bitmaps: structure, pixel writes and compaction, the 8-bit storage rule, fill,
// invert, known uniform squares, uniform colour, clones, exchange, factory and conversion.

#include <gtest/gtest.h>

#include <memory>

#include "engine/bitmap/planes/fbitmap1.h"
#include "engine/bitmap/planes/fbitmap16.h"
#include "engine/bitmap/planes/fbitmap8.h"
#include "engine/bitmap/values/pix_vec.h"
#include "engine/bitmap/support/fbitmap_fakes.h"
#include "engine/bitmap/support/tile_test_util.h"

namespace JQ {
namespace {

using testing::FakeRecorder;

// Checks planes in small fixed scenarios by reading pixels and by looking straight into the
// storage. A plane is a table of super-tiles of 256 x 256 samples; each is either one value or
// sixteen tiles of 64 x 64, and each tile is again one value or a block of samples. Writes move
// areas towards blocks, while compaction and fills bring them back to single values. Recorders and
// views attached to a plane hear about changed areas.
TEST(Plane, NewPlaneIsUniformZeroAndCostsTwentyBytesPerSuperTile) {
    FBitmap16Bit p(1000, 300, 0);
    EXPECT_EQ(p.superCols, 4);
    EXPECT_EQ(p.superRows, 2);
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(p.superTiles[i].isUniform());
    // 12 fixed bytes and 8 super-tiles of 20 bytes: 12 + 160 = 172.
    EXPECT_EQ(p.memorySize(), 172);
    EXPECT_EQ(p.kind(), kind16Bit);
    // A plane without area has no table, so just the fixed 12 bytes remain.
    FBitmap16Bit empty(0, 0, 0);
    EXPECT_EQ(empty.superTiles, nullptr);
    EXPECT_EQ(empty.memorySize(), 12);
}

TEST(Plane, SetPixelExpandsAndCompactionCollapses) {
    FBitmap16Bit p(500, 500, 0);
    // Writing the value already held must not expand the super-tile.
    p.setPixel({300, 10}, 0, false);
    EXPECT_TRUE(p.superTiles[1].isUniform());
    p.setPixel({300, 10}, 5, false);
    // Column 300 lies in the second super-tile, 300 / 256 = 1. The reference is used across
    // compact(), which changes the entry in place.
    SuperTile16& s = p.superTiles[1];
    ASSERT_FALSE(s.isUniform());
    int blocks = 0;
    for (int i = 0; i < 16; ++i) blocks += s.tiles[i].hasBlock();
    EXPECT_EQ(blocks, 1);
    EXPECT_EQ(p.getPixel({300, 10}), 5);
    // The table is 4 * 20, the expanded super-tile adds 16 tiles of 20, and the one block is 64 *
    // 64 samples of two bytes, 8192.
    EXPECT_EQ(p.memorySize(), 12 + 4 * 20 + 15 * 20 + 20 + 8192);
    // One sample still differs, so compaction has to leave the super-tile expanded.
    p.compact();
    EXPECT_FALSE(s.isUniform());
    // Restoring the value makes the samples equal again, and the next compaction can then collapse
    // the block and the super-tile.
    p.setPixel({300, 10}, 0, false);
    p.compact();
    EXPECT_TRUE(s.isUniform());
    EXPECT_EQ(s.value(), 0);
}

TEST(Plane, CompactionLooksOnlyInsideThePlane) {
    FBitmap16Bit p(300, 64, 0);
    // Columns 256..299 hold 9; columns 300.. of the edge tile hold other values.
    PixBlk16 t =
        testutil::tile16([](int x, int) { return uint16_t(x < 44 ? 9 : 1000 + x); }, {.dirty = 1});
    // Tile columns 44 to 63 land on 300 to 319, beyond the width. If compaction compared them too,
    // the super-tile could never collapse to 9.
    p.writeTile(t, {256, 0}, false);
    p.compact();
    EXPECT_TRUE(p.superTiles[1].isUniform());
    EXPECT_EQ(p.superTiles[1].value(), 9);
}

TEST(Plane, AlternatingColumnsKeepTheirBlock) {
    FBitmap16Bit p(64, 64, 0);
    p.writeTile(
        testutil::tile16([](int x, int) { return uint16_t(x % 2 ? 0xFFFF : 0); }, {.dirty = 1}),
        {0, 0}, false);
    // Samples two columns apart are equal, so a comparison that skipped neighbours would wrongly
    // see one value.
    p.compact();
    ASSERT_FALSE(p.superTiles[0].isUniform());
    EXPECT_TRUE(p.superTiles[0].tiles[0].hasBlock());
}

TEST(Plane8, StoresTheHighByteEverywhere) {
    FBitmap8Bit p(300, 300, 0);
    p.setPixel({1, 1}, 0x12FF, false);
    EXPECT_EQ(p.getPixel({1, 1}), 0x1212);
    // A uniform super-tile reads the same as a stored sample.
    p.fill(PixVec(uint16_t{0x34FF}), 0);
    EXPECT_EQ(p.getPixel({1, 1}), 0x3434);
    // Reading a whole tile from a uniform super-tile must give the stored form, 0x3434, and not
    // the 0x34FF passed to fill.
    PixBlk16 t;
    p.readTile16(t, {0, 0});
    EXPECT_TRUE(t.isUniform(0x3434));
    p.setPixel({1, 1}, 0x34AA, false);  // same stored byte: nothing to expand
    EXPECT_TRUE(p.superTiles[0].isUniform());
}

TEST(Plane8, TilesOfOneByteCompactToUniform) {
    // Zero is tried as well as 200, since it equals the value a new plane starts with.
    for (uint8_t b : {uint8_t{200}, uint8_t{0}}) {
        FBitmap8Bit p(64, 64, 0);
        // The sample needs a non-zero high byte. A plain 1 would be stored as 0, match the plane
        // and expand nothing.
        p.setPixel({0, 0}, 1 << 8, false);  // a block
        for (int y = 0; y < 64; ++y) {
            // Multiplying by 257 repeats the byte, so 200 becomes 51400 and reads back unchanged.
            std::vector<uint16_t> row(64, uint16_t(b * 257));
            uint16_t* rows[1] = {row.data()};
            p.putRow({0, y}, 64, rows, false);
        }
        p.compact();
        ASSERT_TRUE(p.superTiles[0].isUniform());
        EXPECT_EQ(p.superTiles[0].value(), b * 257);
    }
}

TEST(Plane, FillRecordsOnlyChangedTiles) {
    FBitmap16Bit p(200, 100, 0);
    FakeRecorder rec;
    p.recorder = &rec;
    // The plane is already zero, so nothing changes and nothing is recorded.
    p.fill(PixVec(uint16_t{0}), 1);
    EXPECT_TRUE(rec.tiles.empty());
    p.setPixel({130, 70}, 3, false);
    p.fill(PixVec(uint16_t{0}), 1);
    ASSERT_EQ(rec.tiles.size(), 1u);
    // Sample (130, 70) is in tile (130 / 64, 70 / 64) = (2, 1).
    EXPECT_EQ(rec.tiles[0], std::make_pair(2, 1));
    p.fill(PixVec(uint16_t{7}), 1);
    // 200 x 100 samples touch 4 x 2 tiles, and the new value changes each of them.
    EXPECT_EQ(rec.tiles.size(), 1u + 4 * 2);
    EXPECT_TRUE(p.superTiles[0].isUniform());
    EXPECT_EQ(p.getPixel({199, 99}), 7);
    // The recorder is declared after the plane and destroyed before it, so the pointer must not
    // outlive this scope.
    p.recorder = nullptr;
}

TEST(Plane, FillAndInvertInvalidateTheirViews) {
    FBitmap16Bit p(200, 100, 0);
    testing::FakeView view;
    p.addView(&view, false);
    p.fill(PixVec(uint16_t{0}), 1);
    EXPECT_TRUE(view.rects.empty());
    p.setPixel({70, 10}, 1, false);
    p.fill(PixVec(uint16_t{0}), 1);
    ASSERT_EQ(view.rects.size(), 1u);
    // Sample (70, 10) is in tile (1, 0), and the rectangle's corners are inclusive: columns 64 to
    // 127, rows 0 to 63.
    EXPECT_EQ(testing::FakeView::str(view.rects[0]), "64,0,127,63");
    view.calls.clear();
    p.invert(1);
    EXPECT_FALSE(view.calls.empty());
    // The view is destroyed before the plane, so it has to be detached here.
    p.removeView(&view, false, false);
}

// The four results are the point, its right neighbour, the one below and the one diagonally below.
// Changing a different neighbour at each depth fixes that order: (11, 11) shows up in out[3], (21,
// 20) in out[1] and (20, 21) in out[2].
TEST(Plane, Get2x2ReadsTheTileOfThePoint) {
    FBitmap16Bit p(300, 300, 0);
    uint16_t out[4];
    p.fill(PixVec(uint16_t{9}), 0);
    p.get2x2({10, 10}, out);
    EXPECT_EQ(out[0], 9);
    EXPECT_EQ(out[3], 9);
    p.setPixel({11, 11}, 4, false);
    p.get2x2({10, 10}, out);
    EXPECT_EQ(out[0], 9);
    EXPECT_EQ(out[3], 4);
    FBitmap8Bit p8(64, 64, 0);
    p8.setPixel({21, 20}, 0xABCD, false);
    p8.get2x2({20, 20}, out);
    EXPECT_EQ(out[1], 0xABAB);
    FBitmap1Bit p1(64, 64, 0);
    p1.setPixel({20, 21}, 0x8000, false);
    p1.get2x2({20, 20}, out);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[2], 0xFFFF);
}

// Inversion maps v to 0xFFFF - v, so two rounds restore each sample. A uniform super-tile must
// just change its value; expanding it would cost memory on each inversion.
TEST(Plane, InvertTwiceRestoresAndKeepsUniformAreas) {
    FBitmap16Bit p(300, 100, 0);
    p.fill(PixVec(uint16_t{0x1000}), 0);
    p.setPixel({5, 5}, 0x4321, false);
    p.invert(0);
    EXPECT_EQ(p.getPixel({5, 5}), 0xFFFF - 0x4321);
    EXPECT_EQ(p.getPixel({280, 5}), 0xFFFF - 0x1000);
    EXPECT_TRUE(p.superTiles[1].isUniform());
    p.invert(0);
    EXPECT_EQ(p.getPixel({5, 5}), 0x4321);
    EXPECT_EQ(p.getPixel({6, 5}), 0x1000);
    EXPECT_TRUE(p.superTiles[1].isUniform());
}

// The answer is 0 for a square known to be zero, 0xFFFF for one known to be full, and 0xFFFE when
// neither can be said.
TEST(Plane, TileValueAnswers) {
    FBitmap16Bit p(300, 300, 0);
    p.fill(PixVec(uint16_t{0xFFFF}), 0);
    EXPECT_EQ(p.tileValue({10, 10}), 0xFFFF);
    EXPECT_EQ(p.tileValue({230, 230}), 0xFFFF);  // over four super-tiles
    // With this mode a full square no longer gets the full answer.
    p.composeMode = 2;
    EXPECT_EQ(p.tileValue({10, 10}), 0xFFFE);
    p.composeMode = 1;
    // The square covers columns -100 to -37, so the full plane has no part in it.
    EXPECT_EQ(p.tileValue({-100, 0}), 0);  // wholly left
    p.fill(PixVec(uint16_t{0x8000}), 0);
    // Uniform is not enough: 0x8000 is neither zero nor full.
    EXPECT_EQ(p.tileValue({10, 10}), 0xFFFE);
    p.fill(PixVec(uint16_t{0}), 0);
    p.setPixel({0, 0}, 1, false);
    // -63..-1 reach tile column 0: the square at (-10, -10) covers the changed sample.
    EXPECT_EQ(p.tileValue({-10, -10}), 0xFFFE);
    // The square reaches rows 64 to 127 of tile column 0, which miss the changed sample at (0, 0).
    EXPECT_EQ(p.tileValue({-63, 64}), 0);
    EXPECT_EQ(p.tileValue({64, 0}), 0);
}

TEST(Plane, UniformColourAfterCompaction) {
    FBitmap16Bit p(600, 300, 0);
    p.fill(PixVec(uint16_t{0x1234}), 0);
    PixVec c;
    ASSERT_TRUE(p.getUniformColor(c));
    EXPECT_EQ(c.size(), 1);
    EXPECT_EQ(c.get(0), 0x1234);
    p.setPixel({599, 299}, 9, false);
    // Holds a recognisable value to show that a negative answer leaves the argument untouched.
    PixVec d(uint16_t{77});
    EXPECT_FALSE(p.getUniformColor(d));
    EXPECT_EQ(d.get(0), 77);
    p.setPixel({599, 299}, 0x1234, false);
    // The test never calls compact() itself, yet the storage left behind by the two writes does
    // not prevent the answer.
    EXPECT_TRUE(p.getUniformColor(d));
}

TEST(Plane, CloneSharesBlocksUntilWritten) {
    FBitmap16Bit p(100, 100, 3);
    p.writeTile(testutil::tile16([](int x, int y) { return uint16_t(x * 64 + y); }), {0, 0}, false);
    std::unique_ptr<FBitmapNBit16> c(p.clone());
    EXPECT_EQ(c->tag, 3);
    EXPECT_EQ(dynamic_cast<FBitmap16Bit*>(c.get()), nullptr);  // the template class itself
    // Equal pointers show that cloning took another share of the block and copied no samples.
    EXPECT_EQ(c->superTiles[0].tiles[0].data, p.superTiles[0].tiles[0].data);
    // The write must first give the clone its own block, otherwise the original would change too.
    c->setPixel({1, 1}, 0, false);
    EXPECT_NE(c->superTiles[0].tiles[0].data, p.superTiles[0].tiles[0].data);
    // The samples are x * 64 + y, so (1, 1) holds 65 and (2, 1) holds 129.
    EXPECT_EQ(p.getPixel({1, 1}), 65);
    EXPECT_EQ(c->getPixel({1, 1}), 0);
    EXPECT_EQ(c->getPixel({2, 1}), 129);
}

TEST(Plane, SwapContentExchangesPixelsAndSizes) {
    FBitmap16Bit a(100, 100, 0), b(300, 50, 0);
    FBitmap8Bit other(100, 100, 0);
    a.setPixel({1, 1}, 11, false);
    // The depths differ, so the call leaves the plane as it was.
    a.swapContent(other, false);
    EXPECT_EQ(a.getPixel({1, 1}), 11);
    b.setPixel({250, 40}, 22, false);
    // The offset belongs to the exchanged content and travels with the pixels and the size.
    b.offset = {5, 6};
    a.swapContent(b, false);
    EXPECT_EQ(a.width, 300);
    EXPECT_EQ(a.height, 50);
    EXPECT_EQ(a.offset.x, 5);
    EXPECT_EQ(a.getPixel({250, 40}), 22);
    EXPECT_EQ(b.width, 100);
    EXPECT_EQ(b.getPixel({1, 1}), 11);
}

// Size does not matter and depth does. A clone is of the template base class, yet it still has to
// count as compatible with its source.
TEST(Plane, CompatibilityFollowsDepthAndOpacityPlanes) {
    FBitmap16Bit a(10, 10, 0), b(20, 20, 0);
    FBitmap8Bit c(10, 10, 0);
    EXPECT_TRUE(a.isCompatible(b));
    EXPECT_FALSE(a.isCompatible(c));
    std::unique_ptr<FBitmapNBit16> clone(a.clone());
    EXPECT_TRUE(clone->isCompatible(a));
}

TEST(Plane, FactoryAndConversion) {
    std::unique_ptr<FBitmap> p16(FBitmap::createPlane(300, 100, 0, 16, nullptr));
    std::unique_ptr<FBitmap> p8(FBitmap::createPlane(300, 100, 0, 8, nullptr));
    std::unique_ptr<FBitmap> p1(FBitmap::createPlane(300, 100, 0, 1, nullptr));
    ASSERT_NE(dynamic_cast<FBitmap16Bit*>(p16.get()), nullptr);
    ASSERT_NE(dynamic_cast<FBitmap8Bit*>(p8.get()), nullptr);
    ASSERT_NE(dynamic_cast<FBitmap1Bit*>(p1.get()), nullptr);
    EXPECT_EQ(p8->kind(), kind8Bit);
    EXPECT_EQ(p1->kind(), kind1Bit);

    // The two samples separate the depths: 0x12FF loses its low byte at 8 bits and becomes 0 at 1
    // bit, while 0x8000 just reaches the 1-bit threshold.
    p16->setPixel({299, 99}, 0x12FF, false);
    p16->setPixel({0, 0}, 0x8000, false);
    std::unique_ptr<FBitmap> as8(p16->convert(nullptr, 0, 8, false, false, false, false));
    ASSERT_NE(dynamic_cast<FBitmap8Bit*>(as8.get()), nullptr);
    EXPECT_EQ(as8->getPixel({299, 99}), 0x1212);
    std::unique_ptr<FBitmap> as1(p16->convert(nullptr, 0, 1, false, false, false, false));
    EXPECT_EQ(as1->getPixel({0, 0}), 0xFFFF);
    EXPECT_EQ(as1->getPixel({299, 99}), 0);
    // Going back to 16 bits cannot recover 0x8000; the sample stays at the 0xFFFF that the 1-bit
    // plane gave it.
    std::unique_ptr<FBitmap> back(as1->convert(nullptr, 0, 16, false, false, false, false));
    EXPECT_EQ(back->getPixel({0, 0}), 0xFFFF);
    // A depth of 0 keeps the plane's own depth.
    std::unique_ptr<FBitmap> same(p8->convert(nullptr, 0, 0, false, false, false, false));
    EXPECT_EQ(same->kind(), kind8Bit);
}

TEST(Plane, ChannelListHoldsTheOwnColour) {
    FBitmap16Bit p(10, 10, 0);
    p.updateChannelList();
    // The second call must rebuild the list and not append to it.
    p.updateChannelList();
    EXPECT_EQ(p.channelColors.size(), 1);
}

// 10000 / 256 rounds up to 40 entries each way, so the bound is 32000 + 320 + 8192 + 100 = 40612
// bytes. Flat storage would need 200 million.
TEST(Plane, HugeMostlyUniformPlaneCostsLittle) {
    FBitmap16Bit p(10000, 10000, 0);
    p.fill(PixVec(uint16_t{0x2000}), 0);
    p.setPixel({5000, 5000}, 1, false);
    // 40 x 40 super-tile entries, one expanded with one block.
    EXPECT_LT(p.memorySize(), 40 * 40 * 20 + 16 * 20 + 8192 + 100);
    EXPECT_EQ(p.getPixel({9999, 9999}), 0x2000);
}

}  // namespace
}  // namespace JQ
