// The 1-bit plane's whole-tile store: where the tile lands, that it is a copy, and the uniform
// and off-table cases.

#include <gtest/gtest.h>

#include "engine/bitmap/planes/fbitmap1.h"
#include "engine/bitmap/values/pix_vec.h"

namespace JQ {
namespace {

// A bit tile set on its diagonal and along row 7.
PixBlk1 putTileCross() {
    PixBlk1 t(0);
    for (int i = 0; i < 64; ++i) {
        t.setPixel(i, i, 0xFFFF);
        t.setPixel(i, 7, 0xFFFF);
    }
    return t;
}

TEST(OneBitPutTile, UniformTileOfTheSuperTilesValueLeavesItUniformAndUnchanged) {
    for (const uint16_t v : {uint16_t{0}, uint16_t{0xFFFF}}) {
        FBitmap1Bit p(512, 512, 0);
        p.fill(PixVec(v), 0);
        SuperTile1& s = p.superTiles[3];
        s.flags &= static_cast<uint8_t>(~SuperTileBase::kChanged);
        p.putTile(5, 6, PixBlk1(v));
        EXPECT_TRUE(s.isUniform()) << v;
        EXPECT_EQ(s.tiles, nullptr) << v;
        EXPECT_FALSE(s.isChanged()) << v;
    }
}

TEST(OneBitPutTile, BitsLandInTheirPlaceAsACopy) {
    // Tile (5, 6) of a 512 x 512 plane: super-tile (1, 1), place (1, 2) inside it.
    FBitmap1Bit p(512, 512, 0);
    p.fill(PixVec(uint16_t{0xFFFF}), 0);
    PixBlk1 cross = putTileCross();
    p.putTile(5, 6, cross);
    SuperTile1& s = p.superTiles[3];
    ASSERT_FALSE(s.isUniform());
    EXPECT_TRUE(s.isChanged());
    EXPECT_NE(s.tiles[1 + 4 * 2].bits, cross.bits);
    const int32_t x0 = 5 * 64, y0 = 6 * 64;
    EXPECT_EQ(p.getPixel({x0 + 9, y0 + 9}), 0xFFFF);
    EXPECT_EQ(p.getPixel({x0 + 30, y0 + 7}), 0xFFFF);
    EXPECT_EQ(p.getPixel({x0 + 9, y0 + 10}), 0);
    EXPECT_EQ(p.getPixel({x0 - 1, y0 + 10}), 0xFFFF) << "tile (4, 6) keeps the old value";
    EXPECT_EQ(p.getPixel({x0 + 64, y0 + 10}), 0xFFFF) << "tile (6, 6) keeps the old value";
    EXPECT_TRUE(p.superTiles[0].isUniform()) << "other super-tiles untouched";
    cross.setPixel(9, 10, 0xFFFF);  // the caller's tile stays its own
    EXPECT_EQ(p.getPixel({x0 + 9, y0 + 10}), 0);
}

TEST(OneBitPutTile, UniformTileOfAnotherValueAndPositionsOffTheTable) {
    FBitmap1Bit p(100, 100, 0);  // one super-tile: tiles 0..3 each way
    for (const auto& [tx, ty] : {std::pair{-1, 0}, {0, -1}, {4, 0}, {0, 4}}) {
        p.putTile(tx, ty, PixBlk1(0xFFFF));
        EXPECT_TRUE(p.superTiles[0].isUniform()) << tx << "," << ty;
    }
    p.putTile(1, 0, PixBlk1(0xFFFF));
    ASSERT_FALSE(p.superTiles[0].isUniform());
    EXPECT_EQ(p.getPixel({64, 0}), 0xFFFF);
    EXPECT_EQ(p.getPixel({63, 0}), 0);
    EXPECT_EQ(p.getPixel({64, 64}), 0);
}

}  // namespace
}  // namespace JQ
