// Tile lists, tile arrays, value grids, the float rectangle and the bit test.

#include "engine/bitmap/tiles/tile_list.h"

#include <gtest/gtest.h>

#include "engine/bitmap/geometry/frect_f.h"
#include "engine/bitmap/support/tile_test_util.h"
#include "engine/bitmap/tiles/tile_geometry.h"
#include "engine/bitmap/tiles/value_grid.h"

namespace JQ {
namespace {

using testutil::filled16;
using testutil::tile16;

TEST(TileList, InlineThenOverflow) {
    TileList list;
    PixBlk16 t = filled16(5);
    for (int i = 0; i < 6; ++i) list.append(t);
    EXPECT_EQ(list.count, 4);
    EXPECT_EQ(list.more.count, 2);
    EXPECT_EQ(list.size(), 6);
    // The count is t itself plus six list entries; appending shares the block and copies no
    // samples.
    EXPECT_EQ(t.shareCount(), 7);
    EXPECT_EQ(list.at(5).data, t.data);
    TileList copy(list);
    EXPECT_EQ(t.shareCount(), 13);
    // Resizing discards the old content, even the entries below the new size: all six holds go, 13
    // - 6 = 7, and the two tiles left are uniform 0.
    list.resize(2);
    EXPECT_EQ(list.size(), 2);
    EXPECT_TRUE(list.at(0).isUniform(0));
    EXPECT_TRUE(list.anyUniform());
    EXPECT_EQ(t.shareCount(), 7);
    // Only the two overflow tiles are released, which leaves t and the four inline tiles of the
    // copy.
    copy.more.clear();
    EXPECT_EQ(t.shareCount(), 5);
}

TEST(TileList, CompactModified) {
    TileList list;
    // Alternating columns of 0 and 5 cannot become uniform, so this tile is looked at and keeps
    // its block.
    list.append(
        tile16([](int x, int) { return static_cast<uint16_t>(x & 1 ? 5 : 0); }, {.dirty = 1}));
    list.append(filled16(9, {.dirty = 1}));
    // This block is just as even as the one before, but its dirty byte is 0, so the pass skips it
    // and the block stays.
    list.append(filled16(9, {.dirty = 0}));
    EXPECT_TRUE(list.compactModified());
    EXPECT_TRUE(list.at(0).hasBlock());
    EXPECT_TRUE(list.at(1).isUniform(9));
    EXPECT_TRUE(list.at(2).hasBlock());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(list.at(i).dirty, 0);
    EXPECT_FALSE(TileList().compactModified());
}

TEST(TileList, MaskedMix) {
    TileList target, source;
    for (int i = 0; i < 3; ++i) {
        target.append(PixBlk16(1000));
        source.append(filled16(static_cast<uint16_t>(2000 + i)));
    }
    EXPECT_EQ(target.maskedMix(source, PixBlk16(0)), 0);
    EXPECT_TRUE(target.at(0).isUniform(1000));
    EXPECT_EQ(target.maskedMix(source, PixBlk16(0xFFFF)), 3);
    // Under a full mask the target takes over the source's block by sharing it.
    EXPECT_EQ(target.at(2).data, source.at(2).data);
    TileList t2;
    t2.append(PixBlk16(0));
    // The return value counts the tiles mixed. With one target against three sources, only the
    // pair that exists on both sides is handled.
    EXPECT_EQ(t2.maskedMix(source, PixBlk16(0x8000)), 1);
    EXPECT_EQ(t2.at(0).getPix(0, 0), 1000);  // 2000 * 0x8001 >> 16
}

TEST(TileContainers, RgbTilesAndScratchArray) {
    RgbTiles rgb;
    // Red comes from the lowest 16 bits and blue from bits 32 to 47.
    rgb.reset(uint64_t{0x0003'0002'0001});
    EXPECT_TRUE(rgb.r.isUniform(1));
    EXPECT_TRUE(rgb.b.isUniform(3));
    PixBlk8Array arr;
    arr.allocate(5);
    EXPECT_EQ(arr.size(), 5);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(arr.data()) % 32, 0u);
    arr[4].materialize();
    EXPECT_TRUE(arr[4].hasBlock());
    arr.allocate(2);
    EXPECT_FALSE(arr[1].hasBlock());
}

TEST(ValueGrid, EnsureAndDeepCopies) {
    ValueGrid g(3, 2, 0x55);
    EXPECT_FALSE(g.hasValues());
    g.ensure();
    EXPECT_EQ(g.filled, 1);
    EXPECT_EQ(g.at(2, 1), 0x55);
    g.values[0] = 1;
    ValueGridArray arr;
    // The array holds its own copy of the values, so the later write of 2 into g does not show in
    // it.
    arr.append(g);
    g.values[0] = 2;
    EXPECT_EQ(arr[0].at(0, 0), 1);
    ValueGridList list(4, 4);
    for (int i = 0; i < 6; ++i) list.appendNew(static_cast<uint16_t>(i));
    EXPECT_EQ(list.inlineCount, 4);
    EXPECT_EQ(list.count(), 6);
    EXPECT_EQ(list.at(5).value, 5);
    EXPECT_EQ(list.at(5).width, 4);
    EXPECT_EQ(list.first().value, 0);
    list.clear();
    EXPECT_EQ(list.count(), 0);
}

// The fields are x0, y0, x1, y1 and the valid flag. Sorting the corners turns (5, 6)-(1, 2) into
// (1, 2)-(5, 6), while an invalid rectangle is copied as it stands.
TEST(FRectF, AssignNormalizesValidOnly) {
    FRectF src{5, 6, 1, 2, 1};
    FRectF r;
    r.assign(src, true);
    EXPECT_FLOAT_EQ(r.x0, 1);
    EXPECT_FLOAT_EQ(r.y1, 6);
    EXPECT_TRUE(r.valid());
    FRectF bad{5, 6, 1, 2, 0};
    r.assign(bad, true);
    EXPECT_FLOAT_EQ(r.x0, 5);
    EXPECT_FALSE(r.valid());
}

// A valid rectangle whose corners are stored in reverse still covers its whole area when it
// grows by a point or by another rectangle.
TEST(FRectF, IncludeAndUniteKeepAReversedRectangle) {
    FRectF r{10, 8, 0, 2, 1};
    // The point is already inside, so only the corner order may change. Taking minimum and maximum
    // without sorting first would give x0 = min(10, 5) = 5 and x1 = max(0, 5) = 5, an empty width.
    r.include(5, 5);
    EXPECT_FLOAT_EQ(r.x0, 0);
    EXPECT_FLOAT_EQ(r.x1, 10);
    EXPECT_FLOAT_EQ(r.y0, 2);
    EXPECT_FLOAT_EQ(r.y1, 8);

    FRectF u{10, 8, 0, 2, 1};
    u.unite(FRectF{4, 4, 6, 6, 1});
    EXPECT_FLOAT_EQ(u.x0, 0);
    EXPECT_FLOAT_EQ(u.x1, 10);
    EXPECT_FLOAT_EQ(u.y0, 2);
    EXPECT_FLOAT_EQ(u.y1, 8);
}

// Bit 9 is the second highest bit of byte 1, mask 0x40, which is why it is set while bit 8 is not.
TEST(TestBit, MostSignificantFirst) {
    const uint8_t bytes[2] = {0x80, 0x40};
    EXPECT_TRUE(testBit(bytes, 0));
    EXPECT_FALSE(testBit(bytes, 1));
    EXPECT_TRUE(testBit(bytes, 9));
    EXPECT_FALSE(testBit(bytes, 8));
}

}  // namespace
}  // namespace JQ
