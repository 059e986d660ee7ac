// Tile and rectangle operations of multi-plane nodes and the copy clipping they use.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/tile_list.h"
#include "engine/bitmap/tiles/value_grid.h"
#include "engine/tree/multi/clip_copy_rect.h"
#include "engine/tree/multi/fbitmap_cmyk.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "engine/tree/multi/multi_test_support.h"

namespace mlt_tiles_test {

using JQ::FBitmap;
using JQ::FBitmapRGB;
using JQ::PixBlk16;
using JQ::TileList;
using JQ::ValueGrid;
using JQ::ValueGridList;

// A tile whose sample (x, y) is base + x + 64 y.
PixBlk16 rampTile(uint16_t base) {
    // Samples are laid out row by row, 64 to a row, so index i is x + 64 y. With base 200, sample
    // (35, 1) is index 99 and holds 299.
    std::vector<uint16_t> s(64 * 64);
    for (int i = 0; i < 64 * 64; ++i) s[static_cast<size_t>(i)] = static_cast<uint16_t>(base + i);
    PixBlk16 t;
    t.load(s.data(), 0);
    return t;
}

// Plane i of the node holds base i + x + 100 y at (x, y).
void paintPlanes(FBitmap& node, const std::vector<uint16_t>& bases) {
    // The slots must all hold planes and bases needs at least one entry per slot, since neither is
    // checked here.
    for (int32_t i = 0; i < node.planeCount(); ++i) {
        FBitmap& p = *node.plane(i);
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
                p.setPixel({x, y},
                           static_cast<uint16_t>(bases[static_cast<size_t>(i)] + x + 100 * y),
                           false);
    }
}

TEST(MultiPlaneTiles, TilesComeOnePerSlot) {
    // 100 x 70 does not fill its last tiles: the tile at (64, 64) covers plane columns 64..99 and
    // rows 64..69, which is 36 x 6 samples.
    FBitmapRGB n(100, 70, 0, 16, true);
    paintPlanes(n, {1, 2, 3});
    // A hidden plane still takes its place in the result, so that tiles[i] keeps matching slot i.
    n.plane(1)->visible = 0;
    TileList tiles;
    tiles.append(PixBlk16(5));  // replaced, not added to
    n.getTiles(tiles, {64, 64});
    ASSERT_EQ(tiles.size(), 3);
    // Tile sample (0, 0) is plane pixel (64, 64), so slot 0 gives 1 + 64 + 100 * 64 = 6465.
    EXPECT_EQ(tiles[0].getPix(0, 0), 1 + 64 + 6400);
    // Sample (35, 5) is plane pixel (99, 69), the last one inside; one column further, x would be
    // 100.
    EXPECT_EQ(tiles[0].getPix(35, 5), 1 + 99 + 6900);
    EXPECT_EQ(tiles[0].getPix(36, 5), 0) << "outside the plane";
    EXPECT_TRUE(tiles[1].isUniform(0)) << "hidden slot";
    EXPECT_EQ(tiles[2].getPix(1, 0), 3 + 65 + 6400);
}

TEST(MultiPlaneTiles, TileWritesGoToEveryWritablePlane) {
    auto n = multitest::watchedNode(3, 100, 100);
    n->plane(2)->editable = 0;
    multitest::TileRecorder nodeTiles;
    n->recorder = &nodeTiles;
    TileList tiles;
    for (uint16_t b : {100, 200, 300}) tiles.append(rampTile(b));
    // The origin is in pixels, so (64, 0) means tile column 1. The planes end at x = 99, so just
    // tile columns 0..35 land.
    n->writeTileColor(tiles, {64, 0}, true);
    EXPECT_EQ(n->plane(0)->getPixel({64, 0}), 100);
    // Plane pixel (99, 1) is tile sample (35, 1): 200 + 35 + 64 = 299.
    EXPECT_EQ(n->plane(1)->getPixel({99, 1}), 200 + 35 + 64);
    EXPECT_EQ(n->plane(2)->getPixel({64, 0}), 0) << "locked";
    // One entry each means one write per plane. Slot 0 is written with its parent link in place
    // and slot 1 with the link cut, so whatever a plane passes up through its parent happens once
    // for the node and not once per plane.
    EXPECT_EQ(multitest::watched(*n, 0).sawParent, std::vector<bool>{true});
    EXPECT_EQ(multitest::watched(*n, 1).sawParent, std::vector<bool>{false});
    // The node's own recorder hears of the tile once, in tile units: x 64 / 64 = 1, y 0.
    EXPECT_EQ(nodeTiles.tiles, (std::vector<std::pair<int32_t, int32_t>>{{1, 0}}));
    // The node was declared before the recorder and so outlives it; without this reset it would be
    // destroyed with a dangling pointer.
    n->recorder = nullptr;
}

TEST(MultiPlaneTiles, RectanglesClipToPlaneAndGrid) {
    FBitmapRGB n(100, 50, 0, 16, true);
    // A 10 x 10 grid per plane holding g + gx + 10 gy, written with its (2, 1) at (95, -3):
    // what lands is grid columns 2..6 and rows 4..9 at plane (95..99, 0..5).
    ValueGridList grids(10, 10);
    for (uint16_t g : {1000, 2000, 3000}) {
        ValueGrid& grid = grids.appendNew(0);
        uint16_t* v = grid.ensure();
        // Cells run row by row, ten to a row, so cell (2, 4) of the first grid is index 42 and
        // holds 1042.
        for (int i = 0; i < 100; ++i) v[i] = static_cast<uint16_t>(g + i);
    }
    // From (2, 1) the grid has 8 columns and 9 rows left, fewer than the 10 x 10 asked for. The
    // plane then cuts the columns to 5, and the three rows above y = 0 are dropped, which leaves
    // 6.
    n.writeRectColor({2, 1}, {95, -3}, 10, 10, grids, true);
    for (int i = 0; i < 3; ++i) {
        FBitmap& p = *n.plane(i);
        for (int y = 0; y < 50; ++y) {
            for (int x = 0; x < 100; ++x) {
                const bool inside = x >= 95 && y <= 5;
                // The write mapping turned round: plane pixel (95, 0) goes back to cell (2, 4), so
                // plane 0 must hold 1042 there.
                const int gx = x - 95 + 2, gy = y + 3 + 1;
                const uint16_t want =
                    inside ? static_cast<uint16_t>(1000 * (i + 1) + gx + 10 * gy) : 0;
                ASSERT_EQ(p.getPixel({x, y}), want) << i << " at " << x << "," << y;
            }
        }
    }
    // Reading the same block back: cells outside the planes stay 0.
    ValueGridList back(10, 10);
    back.appendNew(7);  // dropped by the read
    n.plane(1)->visible = 0;
    // Both calls take the source point first: here the plane point comes before the grid cell, the
    // reverse of writeRectColor above.
    n.readRectColor({95, -3}, {2, 1}, 10, 10, back);
    ASSERT_EQ(back.count(), 3);
    for (int gy = 0; gy < 10; ++gy) {
        for (int gx = 0; gx < 10; ++gx) {
            // Grid rows 1 to 3 map to y = -3..-1 and column 7 maps to x = 100, so these cells lie
            // outside the plane and must read 0.
            const int x = gx - 2 + 95, y = gy - 1 - 3;
            const bool inside = gx >= 2 && gy >= 1 && x < 100 && y >= 0 && y < 50;
            const uint16_t want = inside ? static_cast<uint16_t>(1000 + gx + 10 * gy) : 0;
            ASSERT_EQ(back.at(0).at(gx, gy), want) << gx << "," << gy;
            ASSERT_EQ(back.at(1).at(gx, gy), 0) << "hidden plane";
        }
    }
}

TEST(MultiPlaneTiles, CopyTileStaysInsideEachPlanesTable) {
    struct Case {
        const char* why;
        int32_t size;
        // Tile columns in the target and in the source; the rows are 0 in each case.
        int32_t tx, sx;
        bool copied;
    };
    const Case cases[] = {
        {"tile 1 of 130-wide planes", 130, 1, 2, true},
        {"the inclusive bound on a 128-wide plane is one tile past its table", 128, 2, 0, false},
        {"64-wide planes: tx = width / 64", 64, 1, 0, false},
        {"negative tile", 64, -1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        FBitmapRGB target(c.size, 64, 0, 16, true), source(c.size, 64, 0, 16, true);
        paintPlanes(source, {1, 2, 3});
        target.copyTileFromAt(c.tx, 0, c.sx, 0, source);
        for (int i = 0; i < 3; ++i) {
            const int x = c.tx * 64;
            // In the last three rows the target column is outside the plane, as with tx 2 on width
            // 128, where x = 128. There is no pixel to compare, so the watched planes below check
            // that no copy is asked for.
            if (x < 0 || x >= c.size) continue;
            // The first row copies source column 2, whose first sample is at x = 128, so plane 0
            // expects 1 + 128 = 129.
            const uint16_t want = c.copied ? static_cast<uint16_t>(i + 1 + c.sx * 64) : 0;
            EXPECT_EQ(target.plane(i)->getPixel({x, 0}), want) << i;
        }
    }
    // The plane is not even asked for a tile past its last one.
    auto target = multitest::watchedNode(1, 128, 64), source = multitest::watchedNode(1, 128, 64);
    // A 128-wide plane has tile columns 0 and 1, so 2 and 3 are dropped and the log keeps 1 and
    // then 0, in the order of the calls.
    for (int32_t tx : {2, 1, 0, 3}) target->copyTileFromAt(tx, 0, 0, 0, *source);
    target->copyTileFromAt(0, 1, 0, 0, *source);  // row 1 = height / 64: past a 64-high plane
    EXPECT_EQ(multitest::watched(*target, 0).tilesCopied,
              (std::vector<std::pair<int32_t, int32_t>>{{1, 0}, {0, 0}}));
}

TEST(MultiPlaneTiles, CopyAndSwapNeedPlanesOfTheSameKind) {
    FBitmapRGB a(64, 64, 0, 16, true), b(64, 64, 0, 8, true);
    paintPlanes(b, {1, 2, 3});
    a.copyTileFromAt(0, 0, 0, 0, b);
    EXPECT_EQ(a.plane(0)->getPixel({5, 0}), 0) << "16-bit and 8-bit planes do not mix";

    FBitmapRGB c(64, 64, 0, 16, true);
    // Different bases for each node and plane make a swapped value show where it came from: at (3,
    // 2), 253 is plane 1 of c and 223 is plane 1 of a.
    paintPlanes(a, {10, 20, 30});
    paintPlanes(c, {40, 50, 60});
    a.swapTile(0, 0, c);
    EXPECT_EQ(a.plane(1)->getPixel({3, 2}), 50 + 3 + 200);
    EXPECT_EQ(c.plane(1)->getPixel({3, 2}), 20 + 3 + 200);
    std::unique_ptr<JQ::FBitmapCMYK> four(JQ::FBitmapCMYK::withPlanes(64, 64, 0, 16));
    paintPlanes(*four, {7, 7, 7, 7});
    // Unlike swapContent, swapTile accepts nodes with different slot counts and works on the slots
    // both have, so the fourth CMYK plane keeps its 7.
    a.swapTile(0, 0, *four);
    EXPECT_EQ(a.plane(0)->getPixel({0, 0}), 7) << "the first three slots of four swap";
    EXPECT_EQ(four->plane(3)->getPixel({0, 0}), 7);
}

TEST(ClipCopyRect, CutsToTheNodeThenToTheTarget) {
    struct Case {
        const char* why;
        bool unbounded;
        // s is the corner of the block in the node and d its corner in the target; W and H are the
        // target's size, w and h the block's.
        IntPoint s, d;
        int32_t W, H, w, h;
        // False means the block misses the node, and then the arguments must come back unchanged.
        // True does not promise that anything is left: with d.x = 25 on a 20-wide target, w comes
        // back as 20 - 25 = -5, so a caller still has to test w and h.
        bool ok;
        // Cutting on one side moves both corners together. With d.x = -3, s.x goes from 10 to 13,
        // d.x becomes 0 and w drops from 8 to 5.
        IntPoint s2, d2;
        int32_t w2, h2;
    };
    // The node is 100 x 50.
    const Case cases[] = {
        {"inside both", false, {10, 10}, {0, 0}, 20, 20, 5, 6, true, {10, 10}, {0, 0}, 5, 6},
        {"left of the node", false, {-4, 0}, {0, 0}, 20, 20, 10, 5, true, {0, 0}, {4, 0}, 6, 5},
        {"past the right edge",
         false,
         {95, 45},
         {0, 0},
         20,
         20,
         10,
         10,
         true,
         {95, 45},
         {0, 0},
         5,
         5},
        {"target starts left",
         false,
         {10, 10},
         {-3, -2},
         20,
         20,
         8,
         8,
         true,
         {13, 12},
         {0, 0},
         5,
         6},
        {"target too small", false, {0, 0}, {15, 18}, 20, 20, 10, 10, true, {0, 0}, {15, 18}, 5, 2},
        {"misses on the left",
         false,
         {-10, 0},
         {0, 0},
         20,
         20,
         10,
         5,
         false,
         {-10, 0},
         {0, 0},
         10,
         5},
        {"misses below", false, {0, 50}, {0, 0}, 20, 20, 10, 5, false, {0, 50}, {0, 0}, 10, 5},
        {"an unbounded node is still cut to its size",
         true,
         {-10, 0},
         {0, 0},
         20,
         20,
         10,
         5,
         true,
         {0, 0},
         {10, 0},
         0,
         5},
        {"nothing left after the target cut",
         false,
         {0, 0},
         {25, 0},
         20,
         20,
         10,
         5,
         true,
         {0, 0},
         {25, 0},
         -5,
         5},
    };
    auto node = multitest::makePlane(100, 50, 8);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The node is shared by all rows, so the flag is set again for each. It turns off the
        // early miss: a block at x = -10 of width 10 then gives true with w = 0.
        node->unbounded = c.unbounded ? 1 : 0;
        // clipCopyRect changes its arguments in place, so it gets copies and the table stays as
        // written.
        IntPoint s = c.s, d = c.d;
        int32_t w = c.w, h = c.h;
        EXPECT_EQ(JQ::clipCopyRect(*node, s, d, c.W, c.H, w, h), c.ok);
        EXPECT_EQ(s.x, c.s2.x);
        EXPECT_EQ(s.y, c.s2.y);
        EXPECT_EQ(d.x, c.d2.x);
        EXPECT_EQ(d.y, c.d2.y);
        EXPECT_EQ(w, c.w2);
        EXPECT_EQ(h, c.h2);
    }
}

}  // namespace mlt_tiles_test
