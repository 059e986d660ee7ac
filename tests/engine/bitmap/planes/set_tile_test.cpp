// The 16-bit plane's whole-tile store: where the tile lands, what it shares, and the uniform,
// packed and off-table cases.

#include <gtest/gtest.h>

#include "engine/bitmap/planes/fbitmap16.h"
#include "engine/bitmap/support/tile_test_util.h"
#include "engine/bitmap/values/pix_vec.h"

namespace JQ {
namespace {

// Stores whole tiles by tile position and checks both the pixels and the storage behind them.
// Position (tx, ty) selects super-tile (tx / 4, ty / 4) and the place tx % 4 + 4 * (ty % 4) inside
// it. The ramp built here gives each sample of a tile its own value, so a misplaced tile shows up:
// with base 100, sample (3, 2) is 100 + 3 + 128 = 231.
PixBlk16 setTileRamp(uint16_t base) {
    return testutil::tile16([base](int x, int y) { return uint16_t(base + x + 64 * y); });
}

TEST(SetTile, UniformTileOfTheSuperTilesValueChangesNothing) {
    FBitmap16Bit p(512, 512, 0);
    p.fill(PixVec(uint16_t{900}), 0);
    SuperTile16& s = p.superTiles[3];
    // Cleared by hand so that a mark found afterwards could only come from setTile.
    s.flags &= static_cast<uint8_t>(~SuperTileBase::kChanged);
    p.setTile(5, 6, PixBlk16(900));
    EXPECT_TRUE(s.isUniform());
    EXPECT_EQ(s.tiles, nullptr);
    EXPECT_FALSE(s.isChanged());
}

TEST(SetTile, TileLandsInItsSuperTileAndTheRestKeepsTheOldValue) {
    // Tile (5, 6) of a 512 x 512 plane: super-tile (1, 1), place (1, 2) inside it.
    FBitmap16Bit p(512, 512, 0);
    p.fill(PixVec(uint16_t{900}), 0);
    const PixBlk16 ramp = setTileRamp(100);
    p.setTile(5, 6, ramp);
    SuperTile16& s = p.superTiles[3];
    ASSERT_FALSE(s.isUniform());
    EXPECT_TRUE(s.isChanged());
    EXPECT_EQ(s.tiles[1 + 4 * 2].data, ramp.data);  // shared, not copied
    EXPECT_EQ(p.getPixel({5 * 64 + 3, 6 * 64 + 2}), 100 + 3 + 128);
    EXPECT_EQ(p.getPixel({5 * 64 - 1, 6 * 64}), 900);  // neighbour tile (4, 6)
    EXPECT_EQ(p.getPixel({6 * 64, 7 * 64 + 63}), 900);
    EXPECT_TRUE(p.superTiles[0].isUniform());  // other super-tiles untouched
}

TEST(SetTile, UniformTileOfAnotherValueExpandsTheSuperTile) {
    FBitmap16Bit p(256, 256, 0);
    p.setTile(3, 0, PixBlk16(0xFFFF));
    SuperTile16& s = p.superTiles[0];
    ASSERT_FALSE(s.isUniform());
    // Just the addressed tile takes the new value; the others get the one the super-tile held.
    EXPECT_TRUE(s.tiles[3].isUniform(0xFFFF));
    EXPECT_TRUE(s.tiles[2].isUniform(0));
    EXPECT_EQ(p.getPixel({200, 10}), 0xFFFF);
    EXPECT_EQ(p.getPixel({191, 10}), 0);
}

TEST(SetTile, TakesFlagsAndReleasesTheOldBlock) {
    FBitmap16Bit p(128, 128, 0);
    const PixBlk16 first = setTileRamp(1);
    p.setTile(1, 1, first);
    // One share is the local tile's and one the plane's, so the block was not copied.
    EXPECT_EQ(first.shareCount(), 2);
    const PixBlk16 second = testutil::filled16(42, {.dirty = 1});
    p.setTile(1, 1, second);
    EXPECT_EQ(first.shareCount(), 1);
    EXPECT_EQ(second.shareCount(), 2);
    // Place 1 + 4 * 1 = 5; the dirty mark arrives together with the samples.
    EXPECT_EQ(p.superTiles[0].tiles[5].dirty, 1);
}

TEST(SetTile, ReplacesAPackedTile) {
    FBitmap16Bit p(128, 128, 0);
    p.setTile(1, 0, setTileRamp(7));
    p.pack();
    SuperTile16& s = p.superTiles[0];
    ASSERT_TRUE(s.isPacked(1));
    // The packed record has to go too, or a later read would bring the old ramp back.
    p.setTile(1, 0, PixBlk16(555));
    EXPECT_FALSE(s.isPacked(1));
    EXPECT_EQ(p.getPixel({64 + 9, 9}), 555);
}

TEST(SetTile, PositionsOffTheTableAreIgnored) {
    FBitmap16Bit p(100, 100, 0);  // one super-tile: tiles 0..3 each way
    const PixBlk16 ramp = setTileRamp(1);
    for (const auto& [tx, ty] : {std::pair{-1, 0}, {0, -1}, {4, 0}, {0, 4}}) {
        p.setTile(tx, ty, ramp);
        EXPECT_TRUE(p.superTiles[0].isUniform()) << tx << "," << ty;
    }
    // Tile (3, 3) starts at sample 192, past the width of 100, but the table still has a place for
    // it.
    p.setTile(3, 3, ramp);  // beyond the plane's edge but inside its table
    EXPECT_FALSE(p.superTiles[0].isUniform());
}

}  // namespace
}  // namespace JQ
