// One-bit planes: the threshold at bit 15, uniform super-tiles, packing on request, memory
// accounting and row writes that even out a tile.

#include <gtest/gtest.h>

#include <vector>

#include "engine/bitmap/planes/fbitmap1.h"
#include "engine/bitmap/values/pix_vec.h"
#include "engine/bitmap/tiles/value_grid.h"
#include "engine/bitmap/support/tile_test_util.h"

namespace JQ {
namespace {

TEST(OneBitPlane, WritesThresholdAtBit15) {
    FBitmap1Bit p(100, 100, 0);
    p.setPixel({3, 4}, 0x8000, false);
    EXPECT_EQ(p.getPixel({3, 4}), 0xFFFF);
    p.setPixel({3, 4}, 0x7FFF, false);
    EXPECT_EQ(p.getPixel({3, 4}), 0);
    // fill applies the same threshold before storing, so the super-tile holds 0xFFFF and not the
    // 0x8000 passed in.
    p.fill(PixVec(uint16_t{0x8000}), 0);
    EXPECT_TRUE(p.superTiles[0].isUniform());
    EXPECT_EQ(p.superTiles[0].value(), 0xFFFF);
    p.fill(PixVec(uint16_t{0x7FFF}), 0);
    EXPECT_EQ(p.superTiles[0].value(), 0);
}

TEST(OneBitPlane, SetPixelOfTheSameBitAllocatesNothing) {
    FBitmap1Bit p(100, 100, 0);
    p.fill(PixVec(uint16_t{0xFFFF}), 0);
    // 0x9000 has bit 15 set and so equals the stored bit; the size stays at the 32 of a uniform
    // plane with one super-tile.
    p.setPixel({1, 1}, 0x9000, false);
    EXPECT_EQ(p.memorySize(), 32);
}

TEST(OneBitPlane, InvertOfUniformPlaneMakesNoTiles) {
    FBitmap1Bit p(600, 300, 0);
    p.invert(0);
    for (int i = 0; i < p.superCols * p.superRows; ++i) {
        EXPECT_TRUE(p.superTiles[i].isUniform());
        EXPECT_EQ(p.superTiles[i].value(), 0xFFFF);
    }
    p.pack();  // nothing to pack
    // 600 x 300 pixels need 3 x 2 super-tiles of 256 pixels, each counted as 20 on top of a fixed
    // 12.
    EXPECT_EQ(p.memorySize(), 12 + 6 * 20);
}

TEST(OneBitPlane, MemorySizeCountsBitsAndPackedBytes) {
    FBitmap1Bit p(100, 100, 0);
    EXPECT_EQ(p.memorySize(), 32);
    p.setPixel({5, 5}, 0xFFFF, false);
    // The written tile counts 520, of which 512 are its 64 x 64 bits; the other 15 tiles of the
    // super-tile count 8 each.
    EXPECT_EQ(p.memorySize(), 32 + 520 + 15 * 8);
    p.pack();
    // Packing raises the total here, from 672 to 808.
    EXPECT_EQ(p.memorySize(), 32 + 16 * 8 + 128 + 520);
    EXPECT_EQ(p.getPixel({5, 5}), 0xFFFF);  // unpacked on access
    EXPECT_EQ(p.getPixel({6, 5}), 0);
}

TEST(OneBitPlane, RowThatSetsTheLastClearBitsLeavesAUniformTile) {
    FBitmap1Bit p(64, 64, 0);
    p.fill(PixVec(uint16_t{0xFFFF}), 0);
    p.setPixel({10, 7}, 0, false);
    p.setPixel({11, 7}, 0, false);
    std::vector<uint16_t> row(5, 0xFFFF);
    uint16_t* rows[1] = {row.data()};
    // Columns 8..12 cover both cleared pixels, so the tile is all ones again and drops its bits.
    // The super-tile itself stays split.
    p.putRow({8, 7}, 5, rows, false);
    ASSERT_FALSE(p.superTiles[0].isUniform());
    EXPECT_FALSE(p.superTiles[0].tiles[0].hasBits());
    EXPECT_EQ(p.superTiles[0].tiles[0].value, 0xFFFF);
}

TEST(OneBitPlane, FillRowSetsExactRunsOfBits) {
    FBitmap1Bit p(300, 10, 0);
    // The run covers columns 3..72 and so crosses the tile edge at 64.
    p.fillRow({3, 2}, 70, PixVec(uint16_t{0xC000}), false);
    std::vector<uint16_t> row(300);
    uint16_t* rows[1] = {row.data()};
    p.getRow({0, 2}, 300, rows);
    for (int x = 0; x < 300; ++x) EXPECT_EQ(row[x], (x >= 3 && x < 73) ? 0xFFFF : 0) << x;
}

TEST(OneBitPlane, TilesAndRectanglesConvert) {
    // Written at x = 10, the set half lands on columns 10..41 and the clear half on 42..73, across
    // two tile columns. The reads below probe both sides of those limits.
    FBitmap1Bit p(128, 128, 0);
    p.writeTile(testutil::tile16([](int x, int) { return uint16_t(x < 32 ? 0x8000 : 0x7FFF); }),
                {10, 0}, false);
    EXPECT_EQ(p.getPixel({10, 0}), 0xFFFF);
    EXPECT_EQ(p.getPixel({41, 63}), 0xFFFF);
    EXPECT_EQ(p.getPixel({42, 0}), 0);
    PixBlk8 t8;
    p.readTile8(t8, {0, 0});
    EXPECT_EQ(t8.getByte(10, 5), 255);
    EXPECT_EQ(t8.getByte(9, 5), 0);
    ValueGrid g(4, 1, 0);
    p.readRectRaw({40, 3}, {0, 0}, 4, 1, g);
    EXPECT_EQ(g.at(0, 0), 0xFFFF);
    EXPECT_EQ(g.at(1, 0), 0xFFFF);
    EXPECT_EQ(g.at(2, 0), 0);
}

}  // namespace
}  // namespace JQ
