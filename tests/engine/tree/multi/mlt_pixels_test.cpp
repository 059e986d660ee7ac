// Point and row operations of multi-plane nodes: which planes take part, where in each plane,
// and what the change recorder hears.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/bitmap/tiles/value_grid.h"
#include "engine/bitmap/values/pix_vec.h"
#include "engine/tree/multi/fbitmap_mlt.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "engine/tree/multi/multi_test_support.h"

namespace mlt_pixels_test {

using JQ::FBitmap;
using JQ::FBitmapMLT;
using JQ::FBitmapRGB;
using JQ::PixVec;
using multitest::watched;
using multitest::watchedNode;

// Builds a colour with one entry for each slot, in slot order.
PixVec values(std::initializer_list<uint16_t> vs) {
    PixVec v;
    for (uint16_t x : vs) v.add(x);
    return v;
}

std::vector<uint16_t> asVector(const PixVec& v) {
    std::vector<uint16_t> out;
    for (int32_t i = 0; i < v.size(); ++i) out.push_back(v.get(i));
    return out;
}

TEST(MultiPlanePixels, PointsGoToTheVisibleEditablePlanes) {
    struct Case {
        const char* why;
        int hidden;  // slot made invisible, -1 none
        int locked;  // slot made read-only, -1 none
        std::vector<uint16_t> read;
        std::array<uint16_t, 3> stored;  // each plane's own sample afterwards
    };
    const Case cases[] = {
        {"all three planes", -1, -1, {100, 200, 300}, {100, 200, 300}},
        {"a hidden slot is skipped on write and read", 1, -1, {100, 300}, {100, 0, 300}},
        {"a locked slot keeps its sample", -1, 2, {100, 200, 0}, {100, 200, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        FBitmapRGB n(70, 70, 0, 16, true);
        if (c.hidden >= 0) n.plane(c.hidden)->visible = 0;
        if (c.locked >= 0) n.plane(c.locked)->editable = 0;
        // Values are matched to planes by slot number, so a hidden slot 1 uses up its 200 and slot
        // 2 still gets 300. Reading does the opposite and packs the visible slots together, which
        // gives {100, 300}. Column 65 lies in the second tile.
        n.setColor({65, 3}, values({100, 200, 300}), true);
        PixVec got;
        n.getColor({65, 3}, got);
        EXPECT_EQ(asVector(got), c.read);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(n.plane(i)->getPixel({65, 3}), c.stored[static_cast<size_t>(i)]) << i;
        }
        // The single-sample read answers from slot 0 alone, which is neither hidden nor locked in
        // any of the cases.
        EXPECT_EQ(n.getPixel({65, 3}), 100);
    }
}

TEST(MultiPlanePixels, ReadsOutsideAPlaneGiveZero) {
    FBitmapRGB n(70, 70, 0, 16, true);
    n.fill(values({7, 8, 9}), 0);
    PixVec got;
    // Column 70 is the first one past the right edge. Each visible slot still adds an entry, a
    // zero, so the result keeps its length of three.
    n.getColor({70, 0}, got);
    EXPECT_EQ(asVector(got), (std::vector<uint16_t>{0, 0, 0}));
    EXPECT_EQ(n.getPixel({-1, 5}), 0);
    n.getColor({69, 69}, got);
    EXPECT_EQ(asVector(got), (std::vector<uint16_t>{7, 8, 9}));
    n.plane(0)->visible = 0;
    // The read does not move on to the next visible slot, although slot 1 holds 8 here.
    EXPECT_EQ(n.getPixel({1, 1}), 0) << "slot 0 hidden";
}

TEST(MultiPlanePixels, PointWritesUseEachPlanesOffsetRowWritesDoNot) {
    FBitmapRGB n(40, 10, 0, 16, true);
    // A plane's offset is taken away from the node's point: 15,3 becomes 5,1 in the plane, and the
    // row filled from 12,4 covers 2,2 to 4,2. putRow does not do this, so its samples from 20,5
    // stay at 20 to 23.
    for (int i = 0; i < 3; ++i) n.plane(i)->offset = {10, 2};
    n.setPixel({15, 3}, 500, false);
    n.fillRow({12, 4}, 3, values({1, 2, 3}), false);
    uint16_t row[4] = {9, 9, 9, 9};
    uint16_t* rows[3] = {row, row, row};
    n.putRow({20, 5}, 4, rows, false);
    for (int i = 0; i < 3; ++i) {
        FBitmap& p = *n.plane(i);
        EXPECT_EQ(p.getPixel({5, 1}), 500) << "setPixel moves by the offset";
        EXPECT_EQ(p.getPixel({15, 3}), 0);
        EXPECT_EQ(p.getPixel({2, 2}), i + 1) << "fillRow moves by the offset";
        EXPECT_EQ(p.getPixel({4, 2}), i + 1);
        EXPECT_EQ(p.getPixel({20, 5}), 9) << "putRow keeps the point";
        EXPECT_EQ(p.getPixel({23, 5}), 9);
    }
}

// Unlike the point writes, these two reach hidden planes, so plane 0 changes while the locked
// plane 1 keeps its zeros. An inverted plane 1 would read 65535.
TEST(MultiPlanePixels, FillAndInvertAskOnlyForTheLock) {
    FBitmapRGB n(8, 8, 0, 16, true);
    n.plane(0)->visible = 0;
    n.plane(1)->editable = 0;
    n.fill(values({10, 20, 30}), 0);
    EXPECT_EQ(n.plane(0)->getPixel({3, 3}), 10);
    EXPECT_EQ(n.plane(1)->getPixel({3, 3}), 0);
    EXPECT_EQ(n.plane(2)->getPixel({3, 3}), 30);
    n.invert(0);
    EXPECT_EQ(n.plane(0)->getPixel({3, 3}), 65535 - 10);
    EXPECT_EQ(n.plane(1)->getPixel({3, 3}), 0);
    EXPECT_EQ(n.plane(2)->getPixel({3, 3}), 65535 - 30);
    // One value for three slots gives slot 2 nothing to take, so it keeps the inverted 65505 and
    // is not cleared.
    n.fill(values({5}), 0);
    EXPECT_EQ(n.plane(2)->getPixel({3, 3}), 65535 - 30) << "fewer values than slots";
}

TEST(MultiPlanePixels, RowsClipToEachPlaneAndRecordTheirTiles) {
    auto n = watchedNode(2, 64, 64);
    multitest::TileRecorder nodeTiles, planeTiles;
    n->recorder = &nodeTiles;
    n->plane(0)->recorder = &planeTiles;
    // The span runs from -10 to 19. The node records it unclipped, which touches tile columns -1
    // and 0, while the plane records only the columns 0 to 19 it really holds.
    n->fillRow({-10, 5}, 30, values({40000, 50000}), false);
    for (int x = 0; x < 64; ++x) {
        const uint16_t want = x < 20 ? 40000 : 0;
        ASSERT_EQ(n->plane(0)->getPixel({x, 5}), want) << x;
    }
    using Tiles = std::vector<std::pair<int32_t, int32_t>>;
    EXPECT_EQ(nodeTiles.tiles, (Tiles{{-1, 0}, {0, 0}})) << "the node's whole row";
    EXPECT_EQ(planeTiles.tiles, (Tiles{{0, 0}})) << "the plane's clipped span";

    std::array<uint16_t, 30> a{}, b{};
    for (int i = 0; i < 30; ++i) {
        a[static_cast<size_t>(i)] = static_cast<uint16_t>(1000 + i);
        b[static_cast<size_t>(i)] = static_cast<uint16_t>(2000 + i);
    }
    uint16_t* rows[2] = {a.data(), b.data()};
    // Of the columns 50 to 79 only 14 lie inside, so the row is cut at its end and column 50 takes
    // the first sample.
    n->putRow({50, 7}, 30, rows, false);
    // Here the cut is at the front: five samples are skipped and column 0 takes the sixth, 1005.
    // Clipping has to move the source pointer along with the start, or the row would be shifted.
    n->putRow({-5, 8}, 30, rows, false);
    for (int x = 50; x < 64; ++x) ASSERT_EQ(n->plane(1)->getPixel({x, 7}), 2000 + x - 50) << x;
    for (int x = 0; x < 25; ++x) ASSERT_EQ(n->plane(0)->getPixel({x, 8}), 1000 + x + 5) << x;
    EXPECT_EQ(n->plane(0)->getPixel({25, 8}), 0);

    std::array<uint16_t, 30> back0{}, back1{};
    uint16_t* into[2] = {back0.data(), back1.data()};
    // Reading uses the same positions as writing, so column 0 goes to index 5. The five entries
    // before it keep what the caller had there, here the zeros of the array.
    n->getRow({-5, 8}, 30, into);
    std::array<uint16_t, 30> want0 = a;
    std::fill(want0.begin(), want0.begin() + 5, uint16_t{0});  // left of the plane: untouched
    EXPECT_EQ(back0, want0) << "read back to the same row positions";
    n->plane(1)->visible = 0;
    back1.fill(77);
    n->getRow({-5, 8}, 30, into);
    EXPECT_EQ(back1[0], 77) << "a hidden plane is not read";
    // The recorders are declared after the node and are destroyed before it, so the links have to
    // be cut first.
    n->recorder = nullptr;
    n->plane(0)->recorder = nullptr;
}

// Each watched plane notes at every write whether its parent link is set. Planes after the first
// are written with the link taken off, and it must be back afterwards, even after an error.
TEST(MultiPlanePixels, OnlyTheFirstPlaneWrittenKeepsItsParent) {
    auto n = watchedNode(3, 64, 64);
    const PixVec three = values({1, 2, 3});
    n->setPixel({1, 1}, 9, true);
    n->setColor({2, 2}, three, true);
    n->fillRow({0, 3}, 10, three, true);
    uint16_t row[10] = {};
    uint16_t* rows[3] = {row, row, row};
    n->putRow({0, 4}, 10, rows, true);
    JQ::ValueGridList grids(4, 4);
    for (int i = 0; i < 3; ++i) grids.appendNew(static_cast<uint16_t>(i));
    n->writeRectColor({0, 0}, {8, 8}, 4, 4, grids, true);
    for (int i = 0; i < 3; ++i) {
        // One entry for each of the five writing calls above: all true for plane 0, all false for
        // the others.
        const std::vector<bool> want(5, i == 0);
        EXPECT_EQ(watched(*n, i).sawParent, want) << "plane " << i;
        EXPECT_EQ(n->plane(i)->parent, n.get()) << "link restored";
    }
    // The throw comes from plane 1 because plane 0 keeps its link throughout and could not show a
    // missing restore.
    watched(*n, 1).throwOnWrite = true;
    EXPECT_THROW(n->setColor({5, 5}, three, true), JQ::Err);
    EXPECT_EQ(n->plane(1)->parent, n.get()) << "restored when the write throws";
}

TEST(MultiPlanePixels, WrittenPlanesAreRedrawnOnlyWhenAsked) {
    for (bool notify : {false, true}) {
        SCOPED_TRACE(notify ? "notify" : "quiet");
        FBitmapRGB n(100, 100, 0, 16, true);
        n.plane(1)->offset = {10, 0};
        multitest::MarkLog view;
        n.plane(1)->addView(&view, false);
        n.setColor({15, 2}, values({1, 2, 3}), notify);
        // The row covers -5 to 14 in the node. Plane 1 is offset by 10, so that is -15 to 4 in the
        // plane, and after clipping the mark reads 0,4 to 4,4.
        n.fillRow({-5, 4}, 20, values({1, 2, 3}), notify);
        const std::vector<std::string> want =
            notify ? std::vector<std::string>{"point 5,2", "rect 0,4,4,4"}
                   : std::vector<std::string>{};
        EXPECT_EQ(view.marks, want);
        // The view is destroyed before the node, so it has to be taken off the plane first.
        n.plane(1)->removeView(&view, false, false);
    }
}

TEST(MultiPlanePixels, UniformColourAndTwoByTwo) {
    FBitmapRGB n(8, 8, 0, 16, true);
    n.fill(values({1, 2, 3}), 0);
    PixVec got;
    EXPECT_TRUE(n.getUniformColor(got));
    EXPECT_EQ(asVector(got), (std::vector<uint16_t>{1, 2, 3}));
    // The plane gets its new owner before the slot is emptied, so it is freed at the end of the
    // test and not lost.
    std::unique_ptr<FBitmap> taken(n.plane(1));
    n.setPlane(1, nullptr);
    EXPECT_TRUE(n.getUniformColor(got)) << "an empty slot adds nothing";
    EXPECT_EQ(asVector(got), (std::vector<uint16_t>{1, 3}));
    // One differing sample in one plane is enough to make the whole node not uniform.
    n.plane(2)->setPixel({4, 4}, 99, false);
    EXPECT_FALSE(n.getUniformColor(got));

    n.plane(0)->setPixel({3, 3}, 50, false);
    // Four samples for each of the three slots. The filler 1234 would show through if the empty
    // slot were skipped and not written as zeros.
    uint16_t four[12];
    std::fill(std::begin(four), std::end(four), 1234);
    // The block covers columns 2 and 3 of rows 3 and 4, row by row within each slot. The 50 at 3,3
    // therefore comes second, and the 99 at 4,4 stays just outside.
    n.get2x2({2, 3}, four);
    const uint16_t want[12] = {1, 50, 1, 1, 0, 0, 0, 0, 3, 3, 3, 3};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(four[i], want[i]) << i;
}

}  // namespace mlt_pixels_test
