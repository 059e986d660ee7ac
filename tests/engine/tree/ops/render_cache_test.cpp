/*
 * Checks one row of the render cache, which keeps composites under a key of first element, last
 * element and scale. store puts tiles and opacity into an entry, lookup gives them back and moves
 * the entry to the front of the order, and a store into a full row replaces the entry at the back.
 * The samples live in buffers of the shared tile group pool, so a hit needs both a matching entry
 * and a buffer that is still the entry's own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "engine/bitmap/runtime/slot_ring.h"
#include "engine/tree/ops/render_cache.h"
#include "engine/tree/ops/tree_ops_support.h"

using namespace JQ;
using treeopstest::samplesOf;

namespace {

// Three channel tiles and an opacity: uniform values, and one tile with samples.
struct Composite {
    TileList tiles;
    PixBlk16 opacity;
};

Composite sampleComposite(uint16_t seed) {
    Composite c;
    c.tiles.append(PixBlk16(seed));
    PixBlk16 ramp(0);
    // y stays below 64 and x counts by 97, so no two samples of the ramp are equal and a swapped
    // or shifted sample shows.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) ramp.setSample(x, y, static_cast<uint16_t>(seed + x * 97 + y));
    c.tiles.append(ramp);
    c.tiles.append(PixBlk16(0xFFFF));
    c.opacity = PixBlk16(static_cast<uint16_t>(seed ^ 0x5555));
    return c;
}

// A copy, because the test sorts it to check the permutation.
std::array<uint8_t, 4> orderOf(const RenderCacheRow& row) {
    return {row.order()[0], row.order()[1], row.order()[2], row.order()[3]};
}

class RenderCacheRowTest : public ::testing::Test {
  protected:
    void SetUp() override { tileGroupCache().resize(20); }
    // One test shrinks the shared pool to 2 and then 0; the size is put back for whatever runs
    // next.
    void TearDown() override { tileGroupCache().resize(20); }
};

TEST_F(RenderCacheRowTest, HitComesBackAsStored) {
    RenderCacheRow row;
    const Composite c = sampleComposite(1000);
    row.store(0, 2, 1.0f, c.tiles, c.opacity);
    TileList out;
    PixBlk16 opacity;
    ASSERT_TRUE(row.lookup(0, 2, 1.0f, out, opacity));
    ASSERT_EQ(out.size(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(samplesOf(out[i]), samplesOf(c.tiles[i])) << i;
    EXPECT_TRUE(out[0].isUniform(1000)) << "a uniform slot gives a uniform tile";
    EXPECT_TRUE(opacity.isUniform(1000 ^ 0x5555));
    EXPECT_FALSE(row.lookup(0, 1, 1.0f, out, opacity)) << "another range";
    EXPECT_FALSE(row.lookup(0, 2, 0.5f, out, opacity)) << "another scale";
}

// The order is checked against a plain most-recently-used list kept here.
TEST_F(RenderCacheRowTest, HitMovesItsEntryToTheFrontFromWhereverItStands) {
    RenderCacheRow row;
    std::vector<int32_t> recent;  // ranges by first element, most recent first
    const Composite c = sampleComposite(7);
    // Four stores fill the row, leaving the ranges in the order 3, 2, 1, 0.
    for (int32_t r = 0; r < 4; ++r) {
        row.store(r, r + 1, 1.0f, c.tiles, c.opacity);
        recent.insert(recent.begin(), r);
    }
    // The first hits take entries from the third and the last place, and the second 2 in a row
    // finds its entry already in front.
    const int32_t hits[] = {1, 0, 2, 2, 3, 0, 1, 3};
    for (int32_t first : hits) {
        TileList out;
        PixBlk16 opacity;
        ASSERT_TRUE(row.lookup(first, first + 1, 1.0f, out, opacity)) << first;
        recent.erase(std::find(recent.begin(), recent.end(), first));
        recent.insert(recent.begin(), first);
        std::array<uint8_t, 4> order = orderOf(row);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(row.entry(order[k]).first, recent[k]) << "after hit " << first << " at " << k;
        std::sort(order.begin(), order.end());
        EXPECT_EQ(order, (std::array<uint8_t, 4>{0, 1, 2, 3})) << "the order stays a permutation";
    }
    // The least recently used range is the one a new store replaces.
    row.store(9, 10, 1.0f, c.tiles, c.opacity);
    TileList out;
    PixBlk16 opacity;
    // After the last hit the list is 3, 1, 0, 2, so range 2 to 3 has to make room.
    EXPECT_FALSE(row.lookup(recent.back(), recent.back() + 1, 1.0f, out, opacity));
    EXPECT_TRUE(row.lookup(9, 10, 1.0f, out, opacity));
}

TEST_F(RenderCacheRowTest, OnlyThreeChannelCompositesAreKept) {
    RenderCacheRow row;
    for (int32_t channels : {1, 2, 4, 5}) {
        TileList tiles;
        tiles.resize(channels);
        row.store(0, 3, 1.0f, tiles, PixBlk16(0xFFFF));
        TileList out;
        PixBlk16 opacity;
        EXPECT_FALSE(row.lookup(0, 3, 1.0f, out, opacity)) << channels << " channels";
    }
}

TEST_F(RenderCacheRowTest, DroppingAnElementFreesTheRangesHoldingIt) {
    RenderCacheRow row;
    const Composite c = sampleComposite(3);
    struct Range {
        int32_t first, last;
        bool kept;
    };
    // Both ends belong to a range: -1 to 2 and 2 to 2 hold element 2, while 0 to 1 and 3 to 5
    // don't. Four ranges fit the row, so none is lost to a replacement.
    const Range ranges[] = {{-1, 2, false}, {3, 5, true}, {2, 2, false}, {0, 1, true}};
    for (const Range& r : ranges) row.store(r.first, r.last, 1.0f, c.tiles, c.opacity);
    row.dropElement(2);
    for (const Range& r : ranges) {
        TileList out;
        PixBlk16 opacity;
        EXPECT_EQ(row.lookup(r.first, r.last, 1.0f, out, opacity), r.kept) << r.first;
    }
    row.releaseAll();
    TileList out;
    PixBlk16 opacity;
    EXPECT_FALSE(row.lookup(3, 5, 1.0f, out, opacity));
}

// The ring lends its oldest buffer to a new owner: the entry that lost it misses.
TEST_F(RenderCacheRowTest, EntryWhoseBufferTheRingTookBackMisses) {
    tileGroupCache().resize(2);
    RenderCacheRow a, b, c;
    const Composite x = sampleComposite(11);
    a.store(0, 1, 1.0f, x.tiles, x.opacity);
    b.store(0, 1, 1.0f, x.tiles, x.opacity);
    // Two buffers serve three rows, so this store takes the one lent to a, the oldest.
    c.store(0, 1, 1.0f, x.tiles, x.opacity);
    TileList out;
    PixBlk16 opacity;
    EXPECT_FALSE(a.lookup(0, 1, 1.0f, out, opacity));
    EXPECT_EQ(a.entry(a.order()[0]).inUse, 0) << "a miss without a buffer frees the entry";
    EXPECT_TRUE(c.lookup(0, 1, 1.0f, out, opacity));

    tileGroupCache().resize(0);
    RenderCacheRow none;
    none.store(0, 1, 1.0f, x.tiles, x.opacity);
    EXPECT_FALSE(none.lookup(0, 1, 1.0f, out, opacity)) << "without a pool nothing is cached";
}

}  // namespace
