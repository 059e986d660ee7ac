/*
 * Drives the checked pixel, row and tile calls of FBitmap and verifies how they limit the work
 * passed on to the node's own pixel methods. Three records are compared: the plane's log of calls
 * that got through, the tiles reported to the change recorder, and the invalidations received by a
 * view. Rectangles are inclusive and tiles measure 64 x 64, so a tile index is the coordinate
 * divided by 64 and rounded down. Most tests use a new Fixture, whose setup leaves all three
 * records empty.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/support/fbitmap_fakes.h"

namespace JQ {
namespace {

using namespace JQ::testing;
using Tiles = std::vector<std::pair<int32_t, int32_t>>;

// A 100 x 100 plane in a group with a view, a recorder and a journal of its pixel calls.
struct Fixture {
    FakeGroup group;
    FakeView view;
    FakeRecorder recorder;
    // The pointer is released because the group takes ownership when the constructor appends the
    // plane; the fixture keeps it just for access.
    FakePlane* plane = std::make_unique<FakePlane>(100, 100).release();
    Fixture() {
        group.appendChild(plane, false);
        group.addView(&view, false);
        plane->recorder = &recorder;
        view.calls.clear();
    }
    // The view is declared after the group and so is destroyed first; it has to leave the group
    // before that.
    ~Fixture() { group.removeView(&view, false, false); }
};

TEST(GuardedAccess, FillRowClipsRecordsAndInvalidates) {
    const ServicesScope clean;
    struct Case {
        int32_t x, length;
        std::string call;
        std::string invalidated;
        Tiles tiles;
    };
    // Starting at -10 with length 30, the span covers -10 to 19; 0 to 19 remain, which is 20
    // pixels in tile column 0. From 90 the pixels 90 to 99 remain, 10 of them in column 1.
    const Case cases[] = {
        {-10, 30, "fillRow 0,5 20", "rect 0,5,19,5", {{0, 0}}},
        {90, 30, "fillRow 90,5 10", "rect 90,5,99,5", {{1, 0}}},
        {-5, 200, "fillRow 0,5 100", "rect 0,5,99,5", {{0, 0}, {1, 0}}},
        {40, 1, "fillRow 40,5 1", "rect 40,5,40,5", {{0, 0}}},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.plane->fillRowChecked({c.x, 5}, c.length, PixVec(uint16_t{0x7777}), true);
        EXPECT_EQ(f.plane->log, (std::vector<std::string>{c.call})) << c.x;
        EXPECT_EQ(f.view.calls, (std::vector<std::string>{c.invalidated})) << c.x;
        EXPECT_EQ(f.recorder.tiles, c.tiles) << c.x;
    }
    Fixture f;
    f.plane->fillRowChecked({-10, 70}, 30, PixVec(uint16_t{1}), false);
    EXPECT_EQ(f.recorder.tiles, (Tiles{{0, 1}}));  // x 0..19 only
    EXPECT_EQ(f.plane->at(19, 70), 1);
    EXPECT_EQ(f.plane->at(20, 70), 0);
    EXPECT_TRUE(f.view.calls.empty());
    // Spans that miss the plane do nothing.
    for (IntPoint p : {IntPoint{-30, 5}, IntPoint{100, 5}, IntPoint{0, -1}, IntPoint{0, 100}}) {
        f.plane->fillRowChecked(p, 30, PixVec(uint16_t{1}), true);
    }
    // The size is still 1 from the fill above. The span from -30 with length 30 ends at -1, just
    // short of the plane; the others start one past an edge or lie on a row outside.
    EXPECT_EQ(f.plane->log.size(), 1u);
    // A huge length is clipped without overflow.
    f.plane->fillRowChecked({50, 1}, INT32_MAX, PixVec(uint16_t{2}), false);
    // Adding 50 to INT32_MAX would overflow a signed int, so the length has to be limited by the
    // space left, 100 - 50 = 50.
    EXPECT_EQ(f.plane->log.back(), "fillRow 50,1 50");
}

TEST(GuardedAccess, LockedOrHiddenLayersAreLeftAlone) {
    const ServicesScope clean;
    // The first pass locks the layer, the second hides it. A new fixture each time leaves the
    // other flag set, so either one alone must stop the writes.
    for (int which = 0; which < 2; ++which) {
        Fixture f;
        (which ? f.plane->visible : f.plane->editable) = 0;
        PixBlk16 tile(5);
        uint16_t row[10] = {};
        uint16_t* rows[1] = {row};
        f.plane->putPixelChecked({1, 1}, 9, true);
        f.plane->putColorChecked({1, 1}, PixVec(uint16_t{9}), true);
        f.plane->fillRowChecked({0, 0}, 10, PixVec(uint16_t{9}), true);
        f.plane->putRowChecked({0, 0}, 10, rows, true);
        f.plane->putTileChecked(tile, {0, 0}, true);
        EXPECT_TRUE(f.plane->log.empty());
        EXPECT_TRUE(f.recorder.tiles.empty());
        EXPECT_TRUE(f.view.calls.empty());
    }
}

TEST(GuardedAccess, PointWritesCheckTheExtent) {
    const ServicesScope clean;
    Fixture f;
    f.plane->putPixelChecked({99, 64}, 0x1234, true);
    f.plane->putPixelChecked({100, 0}, 1, true);
    f.plane->putPixelChecked({-1, 0}, 1, true);
    f.plane->putColorChecked({3, 4}, PixVec(uint16_t{0x55}), false);
    // Columns 100 and -1 lie just outside and leave no trace in any record. The last write passes
    // false, so it is drawn and recorded but missing from the view's calls.
    EXPECT_EQ(f.plane->log, (std::vector<std::string>{"setPixel 99,64", "setColor 3,4"}));
    EXPECT_EQ(f.recorder.tiles, (Tiles{{1, 1}, {0, 0}}));
    EXPECT_EQ(f.view.calls, (std::vector<std::string>{"point 99,64"}));
    EXPECT_EQ(f.plane->at(99, 64), 0x1234);
}

TEST(GuardedAccess, PutRowAdvancesTheRowPointersWhenClipped) {
    const ServicesScope clean;
    Fixture f;
    uint16_t row[20];
    for (uint16_t i = 0; i < 20; ++i) row[i] = static_cast<uint16_t>(100 + i);
    uint16_t* rows[1] = {row};
    // The span covers -5 to 14, so 15 pixels remain and the first 5 source values are skipped:
    // column 0 gets row[5] = 105 and column 14 gets row[19] = 119.
    f.plane->putRowChecked({-5, 2}, 20, rows, true);
    EXPECT_EQ(f.plane->log, (std::vector<std::string>{"putRow 0,2 15"}));
    EXPECT_EQ(f.plane->at(0, 2), 105);
    EXPECT_EQ(f.plane->at(14, 2), 119);
    EXPECT_EQ(rows[0], row);  // the caller's pointers are untouched

    uint16_t back[30] = {};
    uint16_t* out[1] = {back};
    // Reading shifts the target in the same way: columns 0 to 24 go to back[5] onward, and the 5
    // entries before them keep their old value.
    f.plane->getRowChecked({-5, 2}, 30, out);
    EXPECT_EQ(f.plane->log.back(), "getRow 0,2 25");
    EXPECT_EQ(back[5], 105);
    EXPECT_EQ(back[0], 0);
}

TEST(GuardedAccess, TileWritesRecordTheWholeTile) {
    const ServicesScope clean;
    Fixture f;
    PixBlk16 tile(0x2222);
    f.plane->putTileChecked(tile, {64, -32}, true);
    EXPECT_EQ(f.plane->log, (std::vector<std::string>{"writeTile 64,-32"}));
    // Tiles are addressed by floor division: rows -32..31 are tile rows -1 and 0.
    EXPECT_EQ(f.recorder.tiles, (Tiles{{1, -1}, {1, 0}}));
    // The rectangle is that of the whole tile, columns 64 to 127 and rows -32 to 31, and is not
    // clipped to the 100 x 100 plane.
    EXPECT_EQ(f.view.calls, (std::vector<std::string>{"rect 64,-32,127,31"}));
    f.plane->putTileChecked(tile, {-64, 0}, true);  // does not touch the plane
    f.plane->putTileChecked(tile, {100, 0}, true);
    EXPECT_EQ(f.plane->log.size(), 1u);
}

TEST(GuardedAccess, ChangeRecorderUsesFloorDivision) {
    const ServicesScope clean;
    FakePlane n(10, 10);
    FakeRecorder r;
    // Without a recorder the call does nothing, so callers need no test of their own.
    n.touchTile({-1, -1});
    n.recorder = &r;
    n.touchTile({-1, -63});
    n.touchTile({-64, 63});
    n.touchTile({-65, 64});
    // Columns -1 and -64 both belong to tile -1, while -65 already belongs to -2. Division toward
    // zero would put -1 in tile 0.
    EXPECT_EQ(r.tiles, (Tiles{{-1, -1}, {-1, 0}, {-2, 1}}));
    r.tiles.clear();
    // In order, the rectangle runs from (-10, 0) to (70, 130): tile columns -1 to 1 and rows 0 to
    // 2, nine tiles in all.
    n.touchRect(rect(70, 130, -10, 0));  // put in order first: rows outer, columns inner
    EXPECT_EQ(r.tiles,
              (Tiles{{-1, 0}, {0, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}, {-1, 2}, {0, 2}, {1, 2}}));
    r.tiles.clear();
    n.touchRect(BoundRect());
    EXPECT_TRUE(r.tiles.empty());
}

TEST(GuardedAccess, TilesOutsideAnRgbNodeReadAsUniformZero) {
    const ServicesScope clean;
    FakeMulti rgb(100, 100);
    TileList out;
    // The list starts with a leftover tile to show that the call replaces the contents instead of
    // appending to them.
    out.append(PixBlk16(9));
    rgb.getTilesChecked(out, {128, 0});
    ASSERT_EQ(out.size(), 3);
    for (int32_t i = 0; i < 3; ++i) EXPECT_TRUE(out.at(i).isUniform(0));
    EXPECT_EQ(rgb.channelsStale, 0);

    FakePlane plane(100, 100);
    plane.paint(10, 10, 10, 10, 0x4242);
    plane.getTilesChecked(out, {0, 0});
    ASSERT_EQ(out.size(), 1);
    EXPECT_EQ(out.at(0).getPix(10, 10), 0x4242);

    PixBlk16 blk(7);
    plane.getBlkChecked(blk, {0, 100});  // outside: left as it was
    EXPECT_TRUE(blk.isUniform(7));
    plane.getBlkChecked(blk, {0, 0});
    EXPECT_EQ(blk.getPix(10, 10), 0x4242);
}

TEST(GuardedAccess, OpacityRowDefaultsAndClipping) {
    const ServicesScope clean;
    FakePlane layer(100, 10);
    // The buffer is left uninitialised, so the default of 0xFFFF must really be written to every
    // entry.
    uint16_t buf[8];
    layer.getOpequeRow({0, 0}, 8, buf);
    for (uint16_t v : buf) EXPECT_EQ(v, 0xFFFF);
    FakePlane* op = std::make_unique<FakePlane>(50, 10).release();
    op->paint(0, 3, 49, 3, 0x1000);
    layer.setOpeque(op, false);
    // The opacity plane is 50 wide, so columns 46 to 49 are read, 4 of the 8; the rest lie beyond
    // it and count as fully opaque.
    layer.getOpequeRow({46, 3}, 8, buf);
    EXPECT_EQ(op->log.back(), "getRow 46,3 4");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(buf[i], 0x1000);
    for (int i = 4; i < 8; ++i) EXPECT_EQ(buf[i], 0xFFFF);
    op->visible = 0;
    layer.getOpequeRow({0, 3}, 8, buf);
    // buf[0] still held 0x1000 from the call before, so the default was written again: a hidden
    // opacity plane counts as absent.
    EXPECT_EQ(buf[0], 0xFFFF);
}

TEST(GuardedAccess, ExtentTests) {
    const ServicesScope clean;
    FakePlane n(100, 50);
    EXPECT_TRUE(n.contains({0, 0}));
    EXPECT_FALSE(n.contains({100, 0}));
    // A span of 30 from -29 ends at column 0 and just touches the node; from -30 it ends at -1 and
    // misses.
    EXPECT_TRUE(n.spanIntersects({-29, 49}, 30));
    EXPECT_FALSE(n.spanIntersects({-30, 49}, 30));
    EXPECT_FALSE(n.spanIntersects({0, 50}, 30));
    FakeGroup g;
    // A plain FakeGroup has no extent to check against, so any point or span counts as inside.
    EXPECT_TRUE(g.contains({-5000, 5000}));
    EXPECT_TRUE(g.spanIntersects({-5000, 5000}, 1));
}

}  // namespace
}  // namespace JQ
