// Super-tiles: registration in the usage tables, expansion, known uniform areas, packing and
// unpacking, and the idle step that JQGlobal::idle drives.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/bitmap/runtime/jq_global.h"
#include "engine/bitmap/planes/super_tile.h"
#include "engine/bitmap/tiles/tile_chunk.h"
#include "engine/bitmap/planes/usage_table.h"
#include "engine/bitmap/support/plane_test_util.h"
#include "engine/bitmap/support/tile_test_util.h"

namespace JQ {
namespace {

using testutil::FakeUsageClock;

// Super-tiles owned by a test, destroyed in reverse order.
template <class Tile>
std::vector<std::unique_ptr<SuperTileOf<Tile>>> makeSupers(int n) {
    std::vector<std::unique_ptr<SuperTileOf<Tile>>> v;
    // Each super-tile is allocated on its own, so a growing vector never moves one while its usage
    // entry refers to it.
    for (int i = 0; i < n; ++i) v.push_back(std::make_unique<SuperTileOf<Tile>>());
    return v;
}

// Gives tile i of an expanded super-tile a block of varied samples.
void giveNoise(SuperTile16& s, int i, uint32_t seed) {
    testutil::SampleSource src(seed);
    // The position is ignored and each call draws the next sample, so the same seed gives the same
    // block.
    s.tiles[i] = testutil::tile16([&](int, int) { return src.sample(); });
}

TEST(SuperTile, StartsUniformWithDepthTag) {
    SuperTile16 s16;
    SuperTile8 s8;
    SuperTile1 s1;
    EXPECT_TRUE(s16.isUniform());
    EXPECT_EQ(s16.tiles, nullptr);
    EXPECT_EQ(s16.depthTag(), 0);
    EXPECT_EQ(s8.depthTag(), -8);
    // The low four bits hold the tag as a signed number, so a stored 8 reads as -8.
    EXPECT_EQ(s8.word & 0xF, 8u);
    EXPECT_EQ(s1.depthTag(), 1);
    EXPECT_EQ(s16.value(), 0);
}

TEST(SuperTile, FreedUsageEntryIsReusedStampedNow) {
    FakeUsageClock clock(5000);
    TileUsageTable& table = usageTable16();
    auto a = std::make_unique<SuperTile16>();
    auto b = std::make_unique<SuperTile16>();
    // Remembered before the reset, since the index goes away with its owner.
    const int32_t freed = a->usageIndex;
    a.reset();
    EXPECT_EQ(table.entries[freed].owner, nullptr);
    // Moving the clock separates a fresh stamp from the one left by the old owner.
    clock.set(7000);
    SuperTile16 c;
    EXPECT_EQ(c.usageIndex, freed);
    EXPECT_EQ(table.entries[freed].lastUse, 7000);
    EXPECT_EQ(table.entries[freed].used, 1);
    // No free entry left below count: the next one is appended unstamped.
    const int32_t before = table.count;
    // The table is shared by all 16-bit super-tiles, so earlier users may have left free entries.
    // The append rule can be tested only when there are none.
    bool anyFree = false;
    for (int32_t i = 0; i < table.count; ++i) anyFree |= table.entries[i].owner == nullptr;
    if (!anyFree) {
        SuperTile16 d;
        EXPECT_EQ(d.usageIndex, before);
        // An appended entry gets the default stamp and counts as not yet used, unlike a reused
        // one.
        EXPECT_EQ(table.entries[before].lastUse, table.defaultStamp);
        EXPECT_EQ(table.entries[before].used, 0);
    }
}

TEST(SuperTile, ExpandGivesSixteenUniformTilesOnce) {
    SuperTile16 s;
    s.setValueBits(0x1234);
    s.expand();
    ASSERT_NE(s.tiles, nullptr);
    EXPECT_FALSE(s.isUniform());
    EXPECT_TRUE(s.isChanged());
    for (int i = 0; i < 16; ++i) EXPECT_TRUE(s.tiles[i].isUniform(0x1234));
    // A second expand() must be a no-op. A new array would lose the 7 written to tile 3.
    PixBlk16* before = s.tiles;
    s.tiles[3].setUniform(7);
    s.expand();
    EXPECT_EQ(s.tiles, before);
    EXPECT_EQ(s.tiles[3].value, 7);
}

TEST(SuperTile, OneBitExpandTakesBit15) {
    SuperTile1 s;
    s.setValueBits(0x8000);
    s.expand();
    // The 1-bit tile widens its single bit to a full sample, so 0x8000 becomes 0xFFFF.
    EXPECT_EQ(s.tiles[0].value, 0xFFFF);
}

TEST(SuperTile, TileValueOfUniformAndOutsideAreas) {
    SuperTile16 s;
    // The square covers columns -64 to -1 and touches nothing.
    EXPECT_EQ(s.tileValue({-64, 0}), 0);
    EXPECT_EQ(s.tileValue({256, 0}), 0);
    EXPECT_EQ(s.tileValue({0, 0}), 0);
    s.setUniform(0x1234);
    EXPECT_EQ(s.tileValue({-64, 0}), 0);  // entirely outside
    // The value is uniform but neither 0 nor 0xFFFF, which gives the undecided answer.
    EXPECT_EQ(s.tileValue({0, 0}), 0xFFFE);
    s.setUniform(0xFFFF);
    EXPECT_EQ(s.tileValue({10, 10}), 0xFFFF);
}

// Tiles are numbered x + 4 * y. The answer may be more cautious than the samples require: 0xFFFE
// means not known to be uniform, so callers have to look at the samples themselves.
TEST(SuperTile, TileValueLooksAtNeighboursOffTheGrid) {
    SuperTile16 s;
    s.setUniform(0xFFFF);
    s.expand();
    EXPECT_EQ(s.tileValue({64, 64}), 0xFFFF);
    s.tiles[6].setUniform(0);                  // tile (2, 1)
    EXPECT_EQ(s.tileValue({64, 64}), 0xFFFF);  // aligned: tile (1, 1) only
    EXPECT_EQ(s.tileValue({70, 64}), 0xFFFE);  // reaches tile (2, 1)
    EXPECT_EQ(s.tileValue({64, 70}), 0xFFFE);  // rule takes in the tile below-right
    EXPECT_EQ(s.tileValue({0, 0}), 0xFFFF);
    giveNoise(s, 15, 3);
    // The last tile of the last row: no neighbour taken, and no read past the 16 tiles.
    EXPECT_EQ(s.tileValue({192 + 5, 192 + 5}), 0xFFFE);
    // Starts in tile (3, 2) and reaches down into the noisy tile (3, 3).
    EXPECT_EQ(s.tileValue({200, 140}), 0xFFFE);
    EXPECT_EQ(s.tileValue({140, 130}), 0xFFFE);  // reaches tile (3, 3)
    // Covers tiles 8, 9, 12 and 13, which are still full.
    EXPECT_EQ(s.tileValue({10, 130}), 0xFFFF);
}

// A false result has several meanings: the tile collapsed to one value, was already packed, or had
// no block. Callers that need the state must ask isPacked().
TEST(SuperTile, PackTileRules) {
    SuperTile16 s;
    s.expand();
    // Dirty and all equal: compacted to uniform, not packed.
    s.tiles[0] = testutil::filled16(9, {.dirty = 1});
    EXPECT_FALSE(s.packTile(0));
    EXPECT_TRUE(s.tiles[0].isUniform(9));
    EXPECT_FALSE(s.isPacked(0));
    // Memory with a clear dirty byte: packed even though all equal.
    s.tiles[1] = testutil::filled16(9, {.dirty = 0});
    EXPECT_TRUE(s.packTile(1));
    EXPECT_TRUE(s.isPacked(1));
    // A packed tile leaves a uniform 0 in its place, so its value means nothing until isPacked()
    // has been asked.
    EXPECT_TRUE(s.tiles[1].isUniform(0));
    EXPECT_FALSE(s.packTile(1));  // already packed
    // Uniform tiles have nothing to pack.
    EXPECT_FALSE(s.packTile(2));
}

TEST(SuperTile, PackUnpackRoundTripIsBitExact) {
    for (uint32_t seed = 1; seed <= 4; ++seed) {
        SuperTile16 s;
        s.expand();
        giveNoise(s, 5, seed);
        const PixBlk16 original = s.tiles[5];  // shares the block; kept alive by the copy
        // The expected samples are copied out, so the comparison does not depend on a block the
        // super-tile might use again.
        std::vector<uint16_t> expect(original.data, original.data + kTileSamples);
        ASSERT_TRUE(s.packTile(5));
        PixBlk16 out;
        // Tile (1, 1) is number 1 + 4 * 1 = 5, the one just packed. Reading it is enough to
        // restore it.
        s.getTile(1, 1, out);  // unpacks in place
        EXPECT_FALSE(s.isPacked(5));
        ASSERT_TRUE(out.hasBlock());
        EXPECT_EQ(out.data, s.tiles[5].data);  // the copy shares the restored block
        EXPECT_EQ(std::vector<uint16_t>(out.data, out.data + kTileSamples), expect);
    }
}

TEST(SuperTile, EightAndOneBitPackRoundTrip) {
    SuperTile8 s8;
    s8.expand();
    // The largest value is 63 * 3 + 63 = 252, so nothing wraps; (10, 20) gives 30 + 20 = 50.
    s8.tiles[2] = testutil::tile8([](int x, int y) { return static_cast<uint8_t>(x * 3 + y); });
    ASSERT_TRUE(s8.packTile(2));
    ASSERT_TRUE(s8.unpackTile(2));
    EXPECT_EQ(s8.tiles[2].getByte(10, 20), 50);

    SuperTile1 s1;
    s1.expand();
    // A single set pixel is enough to give the tile its own bits, and a tile without them could
    // not be packed.
    s1.tiles[4].setPixel(3, 7, 0xFFFF);
    ASSERT_TRUE(s1.packTile(4));
    EXPECT_FALSE(s1.tiles[4].hasBits());
    PixBlk1 out;
    s1.getTile(0, 1, out);
    EXPECT_EQ(out.getPixel(3, 7), 0xFFFF);
    EXPECT_EQ(out.getPixel(4, 7), 0);
    EXPECT_NE(out.bits, s1.tiles[4].bits);  // bits are copied, never shared
}

TEST(SuperTile, CorruptPackedBytesRaiseArchiveErrorAndStay) {
    SuperTile16 s;
    s.expand();
    giveNoise(s, 0, 9);
    ASSERT_TRUE(s.packTile(0));
    s.packed[0].length = 3;  // truncated record
    // The inner handler checks which error it is, and the rethrow lets the outer macro check that
    // one was raised at all.
    EXPECT_THROW(
        {
            try {
                s.unpackTile(0);
            } catch (Err e) {
                EXPECT_EQ(e, errMalformed);
                throw;
            }
        },
        Err);
    // A failed unpack must keep the record, otherwise the tile would silently turn into its
    // placeholder 0.
    EXPECT_TRUE(s.isPacked(0));
}

TEST(SuperTile, LocateTouchesAndSplitsThePoint) {
    FakeUsageClock clock(1000);
    SuperTile16 s;
    clock.set(2000);
    IntPoint p{130, 70};
    // 130 / 64 = 2 and 70 / 64 = 1 give tile 6; the point is rewritten to the remainders 2 and 6.
    EXPECT_EQ(s.locate(p), 2 + 4 * 1);
    EXPECT_EQ(p.x, 2);
    EXPECT_EQ(p.y, 6);
    EXPECT_EQ(usageTable16().entries[s.usageIndex].lastUse, 2000);
}

// ---- idle packing ----

class IdleStep : public ::testing::Test {
  protected:
    void SetUp() override { installIdleSweepers(); }
    FakeUsageClock clock{100000};
};

TEST_F(IdleStep, FewerThanTwoEntriesReportNothing) {
    // This sweeper would claim work for any entry, so the false answer comes from the missing
    // entries alone. The plus sign turns the lambda into a plain function pointer.
    TileUsageTable table(+[](SuperTileBase&) { return true; });
    EXPECT_FALSE(table.idleStep(true));
}

TEST_F(IdleStep, PacksOnlyIdleSuperTilesOnePerStep) {
    auto supers = makeSupers<PixBlk16>(3);
    for (auto& s : supers) {
        s->expand();
        giveNoise(*s, 0, 11);
        giveNoise(*s, 1, 12);
    }
    TileUsageTable& table = usageTable16();
    // All touched now: nothing is packed however often the step runs.
    for (auto& s : supers) s->touch();
    // Just the first step restarts; a restart on each would keep the sweep from advancing.
    for (int i = 0; i < 5; ++i) table.idleStep(i == 0);
    for (auto& s : supers) EXPECT_FALSE(s->isPacked(0));

    // 30 s later exactly: still recent.
    clock.advance(30000);
    for (int i = 0; i < 5; ++i) table.idleStep(false);
    for (auto& s : supers) EXPECT_FALSE(s->isPacked(0));

    clock.advance(1);
    supers[1]->touch();  // stays recent
    // Each step packs at most one super-tile, wherever the cursor of the shared table is.
    const auto packedCount = [&] {
        int n = 0;
        for (auto& s : supers) n += s->isPacked(0);
        return n;
    };
    int last = 0;
    table.idleStep(true);
    // A step looks at scanCount entries, so this allows about two passes over the table plus ten
    // spare steps, wherever the cursor starts.
    for (int i = 0; i < 2 * table.count / table.scanCount + 10; ++i) {
        const int now = packedCount();
        // Packing is spread out so that one idle call stays short.
        EXPECT_LE(now - last, 1);
        last = now;
        table.idleStep(false);
    }
    // Both noisy tiles are gone, so a step packs a whole super-tile and not a single tile.
    EXPECT_TRUE(supers[0]->isPacked(0) && supers[0]->isPacked(1));
    EXPECT_TRUE(supers[2]->isPacked(0) && supers[2]->isPacked(1));
    EXPECT_FALSE(supers[1]->isPacked(0));
}

TEST_F(IdleStep, RoundEndsWhenASweepFindsNothing) {
    auto supers = makeSupers<PixBlk16>(2);
    for (auto& s : supers) {
        s->expand();
        giveNoise(*s, 0, 5);
    }
    clock.advance(40000);
    TileUsageTable& table = usageTable16();
    bool pending = table.idleStep(true);
    int steps = 1;
    // The bound turns a sweep that never finishes into a failed test instead of a hang.
    while (pending && steps < 100000) {
        pending = table.idleStep(false);
        ++steps;
    }
    EXPECT_FALSE(pending);
    EXPECT_TRUE(supers[0]->isPacked(0));
    EXPECT_TRUE(supers[1]->isPacked(0));
    // A restart begins a new round.
    EXPECT_TRUE(table.idleStep(true));
}

TEST_F(IdleStep, GlobalIdleAnswersFalseOnceBothTablesSweptWithoutWork) {
    auto s16 = makeSupers<PixBlk16>(2);
    auto s8 = makeSupers<PixBlk8>(2);
    s16[0]->expand();
    giveNoise(*s16[0], 3, 21);
    // The super-tiles with work sit in different tables, so idle() has to finish both before it
    // can answer false.
    s8[1]->expand();
    s8[1]->tiles[0] = testutil::tile8([](int x, int) { return static_cast<uint8_t>(x); });
    clock.advance(60000);
    bool pending = JQGlobal::idle(true);
    int calls = 1;
    while (pending && calls < 100000) {
        pending = JQGlobal::idle(false);
        ++calls;
    }
    EXPECT_FALSE(pending);
    EXPECT_TRUE(s16[0]->isPacked(3));
    EXPECT_TRUE(s8[1]->isPacked(0));
    // Activity and a restart give pending work again.
    EXPECT_TRUE(JQGlobal::idle(true));
}

TEST_F(IdleStep, OneBitTableIsNeverSwept) {
    auto s1 = makeSupers<PixBlk1>(2);
    s1[0]->expand();
    s1[0]->tiles[0].setPixel(1, 1, 0xFFFF);
    // Well past the idle limit, so age cannot be the reason these tiles stay unpacked.
    clock.advance(60000);
    for (int i = 0; i < 50; ++i) JQGlobal::idle(i == 0);
    EXPECT_FALSE(s1[0]->isPacked(0));
    EXPECT_TRUE(s1[0]->tiles[0].hasBits());
}

TEST_F(IdleStep, EverySixtyFourthStepSendsWaitingBlocksHome) {
    {
        // The inner scope ends the life of both tiles, which leaves their blocks waiting in the
        // ring.
        PixBlk16 a, b;
        a.takeBlock();
        b.takeBlock();
    }
    ASSERT_GT(blockRing16().count(), 0);
    // Earlier tests may have left the step counter anywhere, but 64 calls in a row must pass a
    // multiple of 64.
    for (int i = 0; i < 64; ++i) JQGlobal::idle(false);
    EXPECT_EQ(blockRing16().count(), 0);
}

TEST(UsageTable, CachedClockIsReadEvery256thStamp) {
    FakeUsageClock clock(10);
    TileUsageTable table(+[](SuperTileBase&) { return false; });
    EXPECT_EQ(table.cachedClock(), 10);
    clock.now() = 20;  // without resync
    // The first call above read the clock. These 255 return the cached 10, and the next one reads
    // it again and sees 20.
    for (int i = 1; i < 256; ++i) EXPECT_EQ(table.cachedClock(), 10);
    EXPECT_EQ(table.cachedClock(), 20);
}

}  // namespace
}  // namespace JQ
