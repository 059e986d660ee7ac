/*
 * Exercises a map that holds one mark bit per 64-pixel tile. A new map starts with every tile
 * marked, so tests that look for particular marks clear it first and then mark by tile, tile
 * rectangle, tile range or pixel position. Results are read back through the queries, through a
 * helper that lists the marked tiles, or straight from the map bytes where bit order and row
 * padding matter. Resizing, copying and the search for the next marked tile build on the same
 * bits.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/bitmap/planes/bitmap_cache.h"
#include "engine/bitmap/support/fbitmap_fakes.h"

namespace JQ {
namespace {

using testing::FakePlane;
using testing::rect;
using Cache = FBitmap::Cache;

// Lists tiles row by row, which the order of the expected lists relies on. It stays within tilesX
// and tilesY, so padding bits at the end of a row do not show up.
std::vector<IntPoint> marked(Cache& c) {
    std::vector<IntPoint> out;
    for (int32_t y = 0; y < c.tilesY; ++y)
        for (int32_t x = 0; x < c.tilesX; ++x)
            if (c.isMarked({x, y})) out.push_back({x, y});
    return out;
}

TEST(BitmapCache, NewMapIsFullyMarkedWithAlignedRows) {
    Cache c(3, 2);
    // Three tiles fit in one byte, but rows are padded to a multiple of 4 bytes; two rows make 8.
    EXPECT_EQ(c.stride, 4);
    EXPECT_EQ(c.mapBytes, 8);
    EXPECT_TRUE(c.isMarked({2, 1}));
    EXPECT_FALSE(c.isMarked({3, 1}));
    EXPECT_FALSE(c.isMarked({-1, 0}));
    EXPECT_FALSE(c.isMarked({0, 2}));
    EXPECT_EQ(c.memorySize(), 36);
    // 33 tiles need 5 bytes, padded to 8; 157 need 20, already a multiple of 4.
    EXPECT_EQ(Cache::strideFor(33), 8);
    EXPECT_EQ(Cache::strideFor(157), 20);

    FakePlane plane(150, 100);  // 3 x 2 tiles
    FBitmap::CacheFBitmap fc(&plane);
    EXPECT_EQ(fc.tilesX, 3);
    EXPECT_EQ(fc.tilesY, 2);
    EXPECT_EQ(fc.memorySize(), 40);
}

TEST(BitmapCache, PixelRectanglesUseFloorDivision) {
    Cache c(4, 4);
    c.markAll(false);
    // Pixels -10..70 cover tiles -1..1 each way; the part at -1 is dropped, leaving four tiles.
    c.markRect(rect(-10, -10, 70, 70), true);
    const std::vector<std::pair<int, int>> expect = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    auto got = marked(c);
    ASSERT_EQ(got.size(), expect.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].x, expect[i].first);
        EXPECT_EQ(got[i].y, expect[i].second);
    }
    // Pixels -64..-1 belong to tile -1, which lies outside the map.
    c.markAll(false);
    c.markPoint({-1, 5}, true);
    // Division that rounds toward zero would turn -63 into tile 0 and mark (0, 0) by mistake.
    c.markPoint({5, -63}, true);
    EXPECT_TRUE(marked(c).empty());
    EXPECT_FALSE(c.isMarkedAt({-1, 0}));
    c.markPoint({64, 127}, true);
    EXPECT_TRUE(c.isMarked({1, 1}));
    EXPECT_TRUE(c.isPlaneMarkedAt({100, 100}));
}

TEST(BitmapCache, TileRectangleMasksAndClipping) {
    Cache c(16, 2);
    c.markAll(false);
    c.markTileRect(rect(12, 0, 3, 0), true);  // corners in either order
    // The leftmost tile of a byte is its highest bit. Tiles 3..12 are the low five bits of byte 0
    // (3..7) and the high five of byte 1 (8..12).
    EXPECT_EQ(c.map[0], 0x1F);
    EXPECT_EQ(c.map[1], 0xF8);
    EXPECT_EQ(c.map[c.stride], 0);

    c.markTileRect(rect(4, 0, 4, 1), false);
    // Tile 4 is bit 0x08, so 0x1F becomes 0x17.
    EXPECT_EQ(c.map[0], 0x17);
    EXPECT_FALSE(c.isMarked({4, 1}));

    c.markAll(false);
    c.markTileRect(BoundRect(), true);         // invalid
    c.markTileRect(rect(20, 5, 30, 9), true);  // outside
    EXPECT_TRUE(marked(c).empty());
    c.markTileRect(rect(-5, -5, 0, 0), true);  // clipped to the map
    EXPECT_EQ(marked(c).size(), 1u);

    c.markAll(false);
    c.markTileRange({6, 0}, 4, 2, true);
    // Four columns from 6 are tiles 6 and 7 in the first byte, 8 and 9 in the second.
    EXPECT_EQ(c.map[0], 0x03);
    EXPECT_EQ(c.map[1], 0xC0);
    EXPECT_TRUE(c.anyMarked({9, 1}, 3, 3));
    EXPECT_FALSE(c.anyMarked({10, 0}, 6, 2));
}

TEST(BitmapCache, ResizeKeepsMarksButRedoesTheOldEdges) {
    FakePlane plane(40 * 64, 10 * 64);
    FBitmap::CacheFBitmap c(&plane);
    ASSERT_EQ(c.stride, 8);
    c.markAll(false);
    c.markTile({5, 3}, true);
    // onResize takes the new size from the plane, so the height has to change first.
    plane.height = 12 * 64;
    c.onResize();
    EXPECT_EQ(c.tilesY, 12);
    EXPECT_EQ(c.mapBytes, 96);
    for (int32_t y = 0; y < 12; ++y) {
        for (int32_t x = 0; x < 40; ++x) {
            // Row 9 was the last row before the resize and is marked again along with the new rows
            // 10 and 11; the clear rows above keep their state.
            const bool expect = y >= 9 || (x == 5 && y == 3);
            EXPECT_EQ(c.isMarked({x, y}), expect) << x << "," << y;
        }
        EXPECT_EQ(c.map[y * 8 + 7], 0xFF);  // the last common byte stays marked
    }
    c.resize(2, 2);
    // None of these four tiles was marked before shrinking, yet all are afterwards.
    EXPECT_EQ(marked(c).size(), 4u);
}

TEST(BitmapCache, CopyIsIndependent) {
    Cache a(9, 3);
    a.markAll(false);
    a.markTile({8, 2}, true);
    a.setActive(true);
    Cache b(a);
    EXPECT_TRUE(b.isMarked({8, 2}));
    EXPECT_TRUE(b.isActive());
    a.markTile({8, 2}, false);
    EXPECT_TRUE(b.isMarked({8, 2}));
}

TEST(BitmapCache, FindNextMarkedWalksRowsAndWraps) {
    Cache c(20, 4);
    const BoundRect all = rect(0, 0, 19, 3);
    c.markAll(false);
    IntPoint pos{0, 0};
    EXPECT_FALSE(c.findNextMarked(pos, {0, 0}, all));

    const std::vector<IntPoint> set = {{17, 0}, {2, 1}, {9, 1}, {0, 3}, {19, 3}};
    for (IntPoint p : set) c.markTile(p, true);
    // Walking from the top-left finds every marked tile once, in row order.
    std::vector<IntPoint> found;
    pos = {0, 0};
    while (c.findNextMarked(pos, {0, 0}, all)) {
        found.push_back(pos);
        c.markTile(pos, false);
        // The search may return the tile at pos itself, so the walk steps past each hit, moving to
        // the next row after column 19.
        if (++pos.x > 19) pos = {0, pos.y + 1};
        // Ends the loop if the search keeps reporting hits, so a failure shows up as a wrong count
        // and not as a hang.
        if (found.size() > 10) break;
    }
    ASSERT_EQ(found.size(), set.size());
    for (size_t i = 0; i < set.size(); ++i) {
        EXPECT_EQ(found[i].x, set[i].x);
        EXPECT_EQ(found[i].y, set[i].y);
    }

    for (IntPoint p : set) c.markTile(p, true);
    // Starting after the last mark wraps to the top.
    pos = {18, 2};
    ASSERT_TRUE(c.findNextMarked(pos, {18, 2}, all));
    EXPECT_EQ(pos.x, 0);
    EXPECT_EQ(pos.y, 3);
    IntPoint p2 = {10, 1};
    ASSERT_TRUE(c.findNextMarked(p2, {10, 1}, all));
    EXPECT_EQ(p2.y, 3);  // (0, 3) comes before the wrap to rows 0 and 1
    // Same row with pos before end: only that row, to the right edge.
    pos = {10, 1};
    EXPECT_FALSE(c.findNextMarked(pos, {15, 1}, all));
    pos = {1, 1};
    ASSERT_TRUE(c.findNextMarked(pos, {5, 1}, all));
    EXPECT_EQ(pos.x, 2);
    // A point left of the area moves to the right end of the row above.
    c.markTile({19, 0}, true);
    pos = {-1, 1};
    ASSERT_TRUE(c.findNextMarked(pos, {-1, 1}, all));
    EXPECT_EQ(pos.x, 19);
    EXPECT_EQ(pos.y, 0);
    c.markTile({19, 0}, false);
    // A sub-area ignores marks outside it.
    pos = {5, 0};
    // Columns 5..10 leave out (17, 0) and (2, 1), so (9, 1) is the first hit.
    ASSERT_TRUE(c.findNextMarked(pos, {5, 0}, rect(5, 0, 10, 3)));
    EXPECT_EQ(pos.x, 9);
    EXPECT_EQ(pos.y, 1);
}

}  // namespace
}  // namespace JQ
