// Tile, rectangle and row transfers of the single-plane bitmaps: the cases where sharing,
// packing, uniform shortcuts and positions off the plane matter.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/bitmap/planes/fbitmap16.h"
#include "engine/bitmap/planes/fbitmap8.h"
#include "engine/bitmap/values/pix_vec.h"
#include "engine/bitmap/tiles/tile_list.h"
#include "engine/bitmap/tiles/value_grid.h"
#include "engine/bitmap/support/fbitmap_fakes.h"
#include "engine/bitmap/support/tile_test_util.h"

namespace JQ {
namespace {

// Gives pixel (x, y) the value base + x + 64 * y, so the 4096 pixels of a tile all differ and a
// value read back tells where it came from: with base 0, 133 is pixel (5, 2).
PixBlk16 ramp(uint16_t base = 0) {
    return testutil::tile16([base](int x, int y) { return uint16_t(base + x + 64 * y); });
}

TEST(TileTransfer, ReadTileOffThePlaneAndUniformShortcut) {
    FBitmap16Bit p(100, 100, 0);
    p.fill(PixVec(uint16_t{7}), 0);
    PixBlk16 t(0x5555);
    // The square covers columns -64 to -1, none of them on the plane, so the tile has to keep its
    // old 0x5555.
    p.readTile16(t, {-64, 0});
    EXPECT_TRUE(t.isUniform(0x5555));
    p.readTile16(t, {10, 10});
    EXPECT_TRUE(t.isUniform(7));
}

TEST(TileTransfer, EmptyPlaneIgnoresSquaresNearItsCorner) {
    // A plane without pixels has no super-tile to look up, yet a square at (-10, -10) reaches past
    // the corner at (0, 0), so both calls must do nothing.
    FBitmap16Bit p(0, 0, 0);
    PixBlk16 t(3);
    p.readTile16(t, {-10, -10});
    p.writeTile(t, {-10, -10}, false);
    EXPECT_TRUE(t.isUniform(3));
    EXPECT_EQ(p.tileValue({-10, -10}), 0);
}

TEST(TileTransfer, AlignedReadOfPackedTileLeavesItPacked) {
    FBitmap16Bit p(128, 128, 0);
    p.writeTile(ramp(), {64, 0}, false);
    p.pack();
    SuperTile16& s = p.superTiles[0];
    // Tiles are numbered row by row, four to a row of the super-tile, so the tile at pixel (64, 0)
    // has index 1.
    ASSERT_TRUE(s.isPacked(1));
    PixBlk16 t;
    p.readTile16(t, {64, 0});
    EXPECT_TRUE(s.isPacked(1));
    EXPECT_EQ(t.getPix(5, 2), 5 + 128);
    // Unlike the aligned tile read, getPixel leaves the tile unpacked, so the check that it is
    // still packed has to come before this line.
    EXPECT_EQ(p.getPixel({64 + 5, 2}), 5 + 128);
    EXPECT_FALSE(s.isPacked(1));
}

TEST(TileTransfer, AlignedReadAndWriteShareBlocks) {
    FBitmap16Bit p(128, 128, 0);
    const PixBlk16 src = ramp();
    p.writeTile(src, {0, 64}, false);
    // Equal data pointers show that an aligned write shares the block instead of copying pixels.
    // Index 4 is the first tile of the second tile row.
    EXPECT_EQ(p.superTiles[0].tiles[4].data, src.data);
    PixBlk16 t;
    p.readTile16(t, {0, 64});
    EXPECT_EQ(t.data, src.data);
}

TEST(TileTransfer, GetTilesReadsSamplesStoredBeyondTheEdge) {
    FBitmap16Bit p(300, 300, 0);
    // Columns 256..319 of the second super-tile, 300.. lying beyond the plane's edge.
    p.writeTile(testutil::tile16([](int x, int) { return uint16_t(1000 + x); }), {256, 0}, false);
    p.fill(PixVec(uint16_t{0}), 0);  // drops them again ...
    p.writeTile(testutil::tile16([](int x, int) { return uint16_t(1000 + x); }), {256, 0}, false);
    p.writeTile(PixBlk16(3), {192, 0}, false);
    TileList list;
    // The tile takes 6 columns from the first super-tile and 58 from the second. Its column i is
    // plane column 250 + i, so i = 50 is column 300 and holds 1000 + (300 - 256) = 1044.
    p.getTiles(list, {250, 0});
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].getPix(0, 0), 3);      // column 250
    EXPECT_EQ(list[0].getPix(5, 0), 3);      // column 255
    EXPECT_EQ(list[0].getPix(6, 0), 1000);   // column 256
    EXPECT_EQ(list[0].getPix(50, 0), 1044);  // column 300, beyond the edge
    EXPECT_EQ(list[0].getPix(63, 0), 1057);  // column 313
}

TEST(TileTransfer, NegativeOriginsAddressTheirOwnTiles) {
    FBitmap16Bit p(200, 200, 0);
    p.writeTile(ramp(), {-10, -20}, false);
    // The tile starts 10 columns left of the plane and 20 rows above it, so plane pixel (0, 0) is
    // tile pixel (10, 20), and the last tile pixel lands on (53, 43).
    EXPECT_EQ(p.getPixel({0, 0}), 10 + 64 * 20);
    EXPECT_EQ(p.getPixel({53, 43}), 63 + 64 * 63);
    EXPECT_EQ(p.getPixel({54, 0}), 0);
    PixBlk16 t(0x5555);
    p.readTile16(t, {-10, -20});
    EXPECT_EQ(t.getPix(9, 19), 0x5555);  // off every super-tile: kept
    EXPECT_EQ(t.getPix(10, 20), 10 + 64 * 20);
    // The whole square left of the plane touches nothing.
    PixBlk16 u(0x5555);
    p.writeTile(PixBlk16(9), {-64, 0}, false);
    p.readTile16(u, {-64, 0});
    EXPECT_TRUE(u.isUniform(0x5555));
    // The ramp from the first write is still there: plane row 30 is tile row 50.
    EXPECT_EQ(p.getPixel({0, 30}), 10 + 64 * 50);
}

TEST(TileTransfer, GuardedTileWriteRecordsTheTilesOfNegativeOrigins) {
    FBitmap16Bit p(200, 200, 0);
    testing::FakeRecorder rec;
    p.recorder = &rec;
    // The square spans columns -10 to 53 and rows 30 to 93, which touches four tiles. Tile column
    // -1 is recorded too, so the tile number has to be rounded down: -10 / 64 rounded toward zero
    // would give 0.
    p.putTileChecked(PixBlk16(0x7777), {-10, 30}, false);
    // The recorder is declared after p and is destroyed first, so p must not keep the pointer.
    p.recorder = nullptr;
    const std::vector<std::pair<int32_t, int32_t>> want = {{-1, 0}, {0, 0}, {-1, 1}, {0, 1}};
    EXPECT_EQ(rec.tiles, want);
    EXPECT_EQ(p.getPixel({53, 93}), 0x7777);
    EXPECT_EQ(p.getPixel({54, 93}), 0);
    EXPECT_EQ(p.getPixel({0, 29}), 0);
}

TEST(TileTransfer, WriteOfTheUniformValueExpandsNothing) {
    FBitmap16Bit p(300, 300, 0);
    p.fill(PixVec(uint16_t{42}), 0);
    p.writeTile(PixBlk16(42), {100, 100}, false);
    // Columns and rows 230 to 293 cross the border at 256 both ways, so this one write meets all
    // four super-tiles of the plane.
    p.writeTile(PixBlk16(42), {230, 230}, false);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(p.superTiles[i].isUniform());
}

TEST(TileTransfer, SwapTileTwiceRestoresAlsoWhenPacked) {
    // Bit 0 packs a and bit 1 packs b, which gives the four combinations of packed and unpacked
    // sides.
    for (int packMask = 0; packMask < 4; ++packMask) {
        FBitmap16Bit a(128, 128, 0), b(128, 128, 0);
        a.writeTile(ramp(1), {64, 64}, false);
        b.writeTile(ramp(500), {64, 64}, false);
        // This pixel lies in tile (0, 0), outside the exchanged tile (1, 1), and must stay in b
        // through both swaps.
        b.setPixel({0, 0}, 1, false);
        if (packMask & 1) a.pack();
        if (packMask & 2) b.pack();
        a.swapTile(1, 1, b);
        EXPECT_EQ(a.getPixel({64, 64}), 500) << packMask;
        EXPECT_EQ(b.getPixel({65, 64}), 2) << packMask;
        // The getPixel above unpacked the tile in a, so it is packed again to let the second swap
        // meet a packed tile as well.
        if (packMask & 1) a.pack();
        a.swapTile(1, 1, b);
        EXPECT_EQ(a.getPixel({66, 64}), 3) << packMask;
        EXPECT_EQ(b.getPixel({64, 65}), 500 + 64) << packMask;
        EXPECT_EQ(b.getPixel({0, 0}), 1);
    }
}

// A plane made all one value again by tile copies or exchanges compacts back to uniform.
TEST(TileTransfer, CopiedAndSwappedTilesAreCompactedAgain) {
    FBitmap16Bit a(128, 128, 0), flat(128, 128, 0), b(128, 128, 0);
    a.fill(PixVec(uint16_t{9}), 0);
    flat.fill(PixVec(uint16_t{9}), 0);
    b.fill(PixVec(uint16_t{9}), 0);
    a.writeTile(ramp(), {64, 64}, false);
    a.compact();
    // The compact before this ran with the ramp still in place and could not make the plane
    // uniform. The copy must lead the next compact to examine the tile again.
    a.copyTileFromAt(1, 1, 1, 1, flat);
    a.compact();
    PixVec v;
    EXPECT_TRUE(a.getUniformColor(v));

    b.writeTile(ramp(), {0, 0}, false);
    b.compact();
    b.swapTile(0, 0, flat);  // b gets the flat tile, flat gets the ramp
    b.compact();
    EXPECT_TRUE(b.getUniformColor(v));
    EXPECT_EQ(flat.getPixel({1, 0}), 1);
}

TEST(TileTransfer, CopyFromPackedTileStaysPackedWithEqualBytes) {
    FBitmap16Bit src(128, 128, 0), dst(256, 256, 0);
    src.writeTile(ramp(), {0, 0}, false);
    src.pack();
    // The destination tile (3, 2) comes first, then the source tile (0, 0). In the super-tile the
    // destination has index 3 + 4 * 2 = 11.
    dst.copyTileFromAt(3, 2, 0, 0, src);
    SuperTile16& s = dst.superTiles[0];
    ASSERT_TRUE(s.isPacked(3 + 4 * 2));
    const PackedTile& a = s.packed[3 + 4 * 2];
    const PackedTile& b = src.superTiles[0].packed[0];
    ASSERT_EQ(a.length, b.length);
    EXPECT_EQ(std::vector<uint8_t>(a.data, a.data + a.length),
              std::vector<uint8_t>(b.data, b.data + b.length));
    // This read comes last because getPixel unpacks the tile. The pixel is (3, 1) within the tile,
    // hence 3 + 64.
    EXPECT_EQ(dst.getPixel({192 + 3, 128 + 1}), 3 + 64);
}

TEST(RectTransfer, ReadOfUniformZeroResetsTheGrid) {
    FBitmap16Bit p(100, 100, 0);
    ValueGrid g(10, 10, 5);
    // With a value array in place, the read has to drop the array as well as replace the value 5.
    g.ensure();
    p.readRectRaw({0, 0}, {0, 0}, 10, 10, g);
    EXPECT_FALSE(g.hasValues());
    EXPECT_EQ(g.value, 0);
}

TEST(RectTransfer, EightBitRectanglesWidenAndNarrow) {
    FBitmap8Bit p(300, 100, 0);
    ValueGrid in(3, 1, 0);
    uint16_t* c = in.ensure();
    c[0] = 0x12FF;
    c[1] = 0xFF00;
    c[2] = 0x0001;
    // The source position comes first in both calls: grid then plane here, plane then grid in the
    // read. Columns 254 to 256 cross a super-tile border.
    p.writeRectRaw({0, 0}, {254, 7}, 3, 1, in, false);
    ValueGrid out(3, 1, 0);
    p.readRectRaw({254, 7}, {0, 0}, 3, 1, out);
    // The plane keeps the high byte, and reading repeats it in both halves: 0x12FF is stored as
    // 0x12 and comes back as 0x1212, while 0x0001 is stored as 0.
    EXPECT_EQ(out.at(0, 0), 0x1212);
    EXPECT_EQ(out.at(1, 0), 0xFFFF);
    EXPECT_EQ(out.at(2, 0), 0);
}

TEST(RowTransfer, RowThatEvensOutATileMakesItSingleValued) {
    FBitmap16Bit p(64, 64, 0);
    p.setPixel({10, 3}, 9, false);
    std::vector<uint16_t> zeros(64, 0);
    uint16_t* rows[1] = {zeros.data()};
    // Row 3 holds the only pixel that differs, so zeros across it make the tile even again. The
    // tile gives up its block, but the super-tile stays divided into tiles.
    p.putRow({0, 3}, 64, rows, false);
    ASSERT_FALSE(p.superTiles[0].isUniform());
    EXPECT_FALSE(p.superTiles[0].tiles[0].hasBlock());
    EXPECT_EQ(p.superTiles[0].tiles[0].value, 0);
}

TEST(RowTransfer, FillRowOverTheSameUniformValueExpandsNothing) {
    FBitmap16Bit p(600, 10, 0);
    p.fillRow({0, 5}, 600, PixVec(uint16_t{0}), false);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(p.superTiles[i].isUniform());
    // Columns 250 to 269 cross the border at 256. The row read below starts at 245, so row[5] is
    // column 250 and row[24] is column 269.
    p.fillRow({250, 5}, 20, PixVec(uint16_t{4}), false);
    std::vector<uint16_t> row(30);
    uint16_t* rows[1] = {row.data()};
    p.getRow({245, 5}, 30, rows);
    EXPECT_EQ(row[4], 0);
    EXPECT_EQ(row[5], 4);
    EXPECT_EQ(row[24], 4);
    EXPECT_EQ(row[25], 0);
    EXPECT_TRUE(p.superTiles[2].isUniform());
    p.fillRow({0, 0}, 10, PixVec(), false);  // no values: 0
    EXPECT_TRUE(p.superTiles[0].tiles[0].isUniform(0));
}

}  // namespace
}  // namespace JQ
