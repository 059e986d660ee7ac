// Resizing a dirty map keeps the old marks of tiles inside both sizes except the last common row
// and byte; every tile that is new must come out marked, whatever the old padding bits were.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

#include "engine/bitmap/planes/bitmap_cache.h"

namespace JQ {
namespace {

using TileSet = std::set<std::pair<int32_t, int32_t>>;

TileSet cleanTiles(FBitmap::Cache& c) {
    TileSet out;
    for (int32_t y = 0; y < c.tilesY; ++y)
        for (int32_t x = 0; x < c.tilesX; ++x)
            if (!c.isMarked({x, y})) out.insert({x, y});
    return out;
}

// The rule written out: an old tile stays clean when it lies in a copied row (all common rows
// but the last) and a copied byte (all common row bytes but the last) and exists in both sizes.
TileSet referenceClean(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) {
    auto stride = [](int32_t tx) { return ((tx + 7) / 8 + 3) / 4 * 4; };
    TileSet out;
    for (int32_t y = 0; y < std::min(fromY, toY) - 1; ++y)
        for (int32_t x = 0; x < std::min(fromX, toX); ++x)
            if (x / 8 < std::min(stride(fromX), stride(toX)) - 1) out.insert({x, y});
    return out;
}

struct ResizeCase {
    int32_t fromX, fromY, toX, toY;
    const char* why;
};

class CacheDirtyMapResize : public ::testing::TestWithParam<ResizeCase> {};

TEST_P(CacheDirtyMapResize, KeepsOnlyOldInnerTilesClean) {
    const ResizeCase& c = GetParam();
    FBitmap::Cache map(c.fromX, c.fromY);
    // Cleared as a whole map, so the padding bits past the old tiles are clear too.
    map.markAll(false);
    map.resizeDirtyMap(c.toX, c.toY);
    EXPECT_EQ(map.tilesX, c.toX);
    EXPECT_EQ(map.tilesY, c.toY);
    EXPECT_EQ(map.stride, ((c.toX + 7) / 8 + 3) / 4 * 4);
    EXPECT_EQ(cleanTiles(map), referenceClean(c.fromX, c.fromY, c.toX, c.toY)) << c.why;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CacheDirtyMapResize,
    ::testing::Values(ResizeCase{2, 2, 4, 4, "growing within one byte: old padding bits"},
                      ResizeCase{3, 1, 6, 3, "one tile row keeps nothing"},
                      ResizeCase{10, 3, 20, 3, "padding in the last old byte"},
                      ResizeCase{20, 3, 10, 3, "shrinking across"},
                      ResizeCase{40, 2, 64, 2, "whole old bytes, padding bytes after them"},
                      ResizeCase{33, 4, 200, 5, "wider rows"},
                      ResizeCase{7, 5, 7, 2, "shrinking down"}));

TEST(CacheDirtyMap, HundredToTwoHundredKeepsTwoTiles) {
    FBitmap::Cache map(2, 2);  // 100 x 100 pixels
    map.markAll(false);
    map.resizeDirtyMap(4, 4);  // 200 x 200
    EXPECT_EQ(cleanTiles(map), (TileSet{{0, 0}, {1, 0}}));
}

TEST(CacheDirtyMap, ResizeKeepsMarksAndIgnoresSameSize) {
    FBitmap::Cache map(4, 4);
    map.markAll(false);
    map.markTile({1, 1}, true);
    map.resizeDirtyMap(4, 4);  // same size: nothing changes
    EXPECT_TRUE(map.isMarked({1, 1}));
    EXPECT_FALSE(map.isMarked({0, 0}));
    map.resizeDirtyMap(12, 12);
    // Rows 0 .. 2 keep their marks, set and clear alike; row 3 was the last common row.
    EXPECT_TRUE(map.isMarked({1, 1}));
    EXPECT_FALSE(map.isMarked({0, 1}));
    EXPECT_TRUE(map.isMarked({4, 1})) << "new tile beside old ones";
    EXPECT_TRUE(map.isMarked({0, 3})) << "last common row";
}

}  // namespace
}  // namespace JQ
