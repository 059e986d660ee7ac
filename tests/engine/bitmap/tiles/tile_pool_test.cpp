// Pools, chunks and deferred-free rings of the tile memory.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/bitmap/support/runtime_fakes.h"
#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/pix_blk8.h"
#include "engine/bitmap/tiles/tile_chunk.h"

namespace JQ {
namespace {

// Takes n blocks out of a local pool through a local ring, as tiles would.
std::vector<BlockRef> takeBlocks(TilePool& pool, BlockRing& ring, int n) {
    std::vector<BlockRef> refs;
    for (int i = 0; i < n; ++i) refs.push_back(takeBlockFrom(pool, ring));
    return refs;
}

TEST(TilePool, FirstRefillMakesOneChunkAndHandsOutNewestFirst) {
    TilePool16 pool;
    BlockRing ring;
    BlockRef ref = takeBlockFrom(pool, ring);
    EXPECT_EQ(pool.liveChunkCount(), 1);
    EXPECT_EQ(ring.count(), 31);
    EXPECT_EQ(ref.index, 31);  // pushed in block order, the newest taken
    EXPECT_EQ(*ref.shareCount, 1);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(ref.data) % 32, 0u);
    EXPECT_EQ(ref.chunk->used, 32);
    EXPECT_EQ(ref.chunk->useMap, 0xFFFFFFFFu);
}

TEST(TilePool, ReleaseBeyondThirtyOneSendsOldestHome) {
    TilePool16 pool;
    BlockRing ring;
    auto refs = takeBlocks(pool, ring, 32);  // ring now empty, one full chunk
    EXPECT_EQ(ring.count(), 0);
    for (int i = 0; i < 31; ++i) releaseBlockTo(ring, refs[i]);
    EXPECT_EQ(ring.count(), 31);
    EXPECT_EQ(refs[0].chunk->used, 32);
    releaseBlockTo(ring, refs[31]);
    EXPECT_EQ(ring.count(), 31);
    EXPECT_EQ(refs[0].chunk->used, 31);
    EXPECT_EQ(refs[0].chunk->useMap & TileChunk::bit(refs[0].index), 0u);
}

TEST(TilePool, ChunkIsFreedWhenAllBlocksReturnAndItsSlotIsReused) {
    TilePool8 pool;
    BlockRing ring;
    auto first = takeBlocks(pool, ring, 32);
    auto second = takeBlocks(pool, ring, 32);
    auto third = takeBlocks(pool, ring, 32);
    ASSERT_EQ(pool.chunks().count, 3);
    TileChunk* middle = second[0].chunk;
    for (const BlockRef& r : second) releaseBlockTo(ring, r);
    ring.flush();
    EXPECT_EQ(pool.chunks()[1], nullptr);
    EXPECT_EQ(pool.liveChunkCount(), 2);
    (void)middle;
    // A later new chunk takes the last null slot rather than growing the array.
    auto more = takeBlocks(pool, ring, 32);
    EXPECT_EQ(pool.chunks().count, 3);
    EXPECT_NE(pool.chunks()[1], nullptr);
    for (auto* list : {&first, &third, &more})
        for (const BlockRef& r : *list) releaseBlockTo(ring, r);
    ring.flush();
    EXPECT_EQ(pool.liveChunkCount(), 0);
}

TEST(TilePool, RefillUsesFreeBlocksThenAWholeNewChunk) {
    TilePool16 pool;
    BlockRing ring;
    auto refs = takeBlocks(pool, ring, 32);
    // Give back five blocks straight to the chunk.
    for (int i = 0; i < 5; ++i) refs[i].chunk->freeBlock(refs[i].index);
    pool.refill(ring, 32);
    EXPECT_EQ(ring.count(), 37);
    EXPECT_EQ(pool.liveChunkCount(), 2);
    BlockRef r;
    ASSERT_TRUE(ring.popOldest(r));
    // The existing chunk's free blocks come first, lowest number first (refs[4] is 27).
    EXPECT_EQ(r.chunk, refs[0].chunk);
    EXPECT_EQ(r.index, refs[4].index);
    ring.push(r);
    for (int i = 5; i < 32; ++i) releaseBlockTo(ring, refs[i]);
    ring.flush();
    EXPECT_EQ(pool.liveChunkCount(), 0);
}

TEST(TileArena, SlotsFillRegionsInOrderAndRegionsGrowWithThePool) {
    constexpr size_t kSlot = size_t{256} << 10;
    constexpr size_t kMiB = size_t{1} << 20;
    releaseKeptRegions();  // regions of the sizes asked for, not larger ones kept earlier
    TileArena arena(kSlot);
    std::vector<void*> slots;
    // 2 MiB hold 8 slots; the next regions are 2, 4, 8 MiB (the size held so far).
    const std::vector<std::pair<size_t, size_t>> grows = {
        {8, 2 * kMiB}, {16, 4 * kMiB}, {32, 8 * kMiB}, {64, 16 * kMiB}};
    for (const auto& [count, held] : grows) {
        while (slots.size() < count) slots.push_back(arena.take());
        EXPECT_EQ(arena.heldBytes(), held) << count;
    }
    for (size_t i = 0; i < slots.size(); ++i) {
        ASSERT_EQ(reinterpret_cast<uintptr_t>(slots[i]) % 32, 0u);
        if (i % 8 != 0) {  // within a region, lowest address first
            ASSERT_EQ(static_cast<char*>(slots[i]), static_cast<char*>(slots[i - 1]) + kSlot);
        }
    }
    // A freed slot is the next one handed out; a region goes when its last slot comes back.
    arena.give(slots[3]);
    EXPECT_EQ(arena.take(), slots[3]);
    for (size_t i = 0; i < 8; ++i) arena.give(slots[i]);
    EXPECT_EQ(arena.regionCount(), 3u);
    EXPECT_EQ(arena.heldBytes(), 14 * kMiB);
    for (size_t i = 8; i < slots.size(); ++i) arena.give(slots[i]);
    EXPECT_EQ(arena.regionCount(), 0u);
    EXPECT_EQ(arena.heldBytes(), 0u);
}

TEST(TileArena, RegionsStopGrowingAtTheirLargestSize) {
    releaseKeptRegions();
    TileArena arena(size_t{128} << 10);
    std::vector<void*> slots;
    // 2 + 2 + 4 + 8 + 16 + 32 MiB, then another 32 MiB region.
    while (arena.heldBytes() <= (size_t{64} << 20)) slots.push_back(arena.take());
    EXPECT_EQ(arena.heldBytes(), size_t{96} << 20);
    EXPECT_EQ(arena.regionCount(), 7u);
    for (void* s : slots) arena.give(s);
    EXPECT_EQ(arena.heldBytes(), 0u);
}

// With memory short, a region too large to be had gives way to smaller ones down to a single
// slot before the reserve is touched: a pool that has grown keeps taking chunks while memory for
// one of them is left.
TEST(TileArena, AShortageTakesSmallerRegionsBeforeTheReserve) {
    class LimitedHeap : public jqtest::FailingHeap {
      public:
        size_t largest = 0;
        void* allocate(size_t size) override {
            return size > largest ? nullptr : FailingHeap::allocate(size);
        }
    };
    JQ::resetReserveForTesting();
    LimitedHeap heap;
    heap.largest = size_t{64} << 20;  // the reserve's blocks are had
    jqtest::RecordingEnv env;
    JQ::Heap* previous = JQ::setHeap(&heap);
    JQ::JQGlobal::setEnvironment(&env);
    JQ::allocReserveBlocks();
    {
        constexpr size_t kSlot = size_t{256} << 10;
        TileArena arena(kSlot);
        heap.largest = size_t{300} << 10;  // room for one slot at a time, not for 2 MiB
        std::vector<void*> slots;
        for (int i = 0; i < 3; ++i) slots.push_back(arena.take());
        EXPECT_EQ(arena.regionCount(), 3u) << "one small region per slot";
        EXPECT_TRUE(env.warnings.empty()) << "the reserve is not touched";
        EXPECT_EQ(JQ::reserveUsed(), 0);
        for (void* s : slots) arena.give(s);
    }
    JQ::JQGlobal::setEnvironment(nullptr);
    JQ::setHeap(previous);
    JQ::resetReserveForTesting();
}

TEST(TilePool, ChunksComeFromThePoolArena) {
    releaseKeptRegions();
    TilePool16 pool;
    BlockRing ring;
    auto refs = takeBlocks(pool, ring, 9 * 32);  // nine chunks: a second region
    EXPECT_EQ(pool.arena().regionCount(), 2u);
    EXPECT_EQ(refs[0].chunk->data, refs[0].chunk->raw);
    // Blocks of one chunk lie one after another in its slot.
    EXPECT_EQ(static_cast<uint8_t*>(refs[0].data), refs[0].chunk->blockData(31));
    for (const BlockRef& r : refs) releaseBlockTo(ring, r);
    ring.flush();
    EXPECT_EQ(pool.liveChunkCount(), 0);
    EXPECT_EQ(pool.arena().heldBytes(), 0u);
}

TEST(BlockRing, GrowsBeforeItWouldFillAndKeepsOrderAcrossTheWrap) {
    BlockRing ring;
    EXPECT_EQ(ring.capacity(), 2048);
    // Wrap the ring: advance head, then fill to 2047 entries.
    for (int i = 0; i < 100; ++i) ring.push({i, nullptr, nullptr, nullptr});
    BlockRef r;
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(ring.popOldest(r));
    EXPECT_EQ(ring.head(), 0);  // emptied: both ends back to 0
    for (int i = 0; i < 50; ++i) ring.push({-1, nullptr, nullptr, nullptr});
    for (int i = 0; i < 50; ++i) ring.popOldest(r);
    ring.push({0, nullptr, nullptr, nullptr});
    ASSERT_EQ(ring.head(), 0);
    for (int i = 1; i < 2047; ++i) ring.push({i, nullptr, nullptr, nullptr});
    EXPECT_EQ(ring.capacity(), 2048);
    EXPECT_EQ(ring.count(), 2047);
    ring.push({2047, nullptr, nullptr, nullptr});
    EXPECT_EQ(ring.capacity(), 4097);
    for (int i = 0; i <= 2047; ++i) {
        ASSERT_TRUE(ring.popOldest(r));
        ASSERT_EQ(r.index, i);
    }
    EXPECT_FALSE(ring.popOldest(r));
    EXPECT_FALSE(ring.popNewest(r));
}

TEST(BlockRing, UnrollsAWrappedRingOnGrowth) {
    BlockRing ring;
    BlockRef r;
    for (int i = 0; i < 2000; ++i) ring.push({-1, nullptr, nullptr, nullptr});
    for (int i = 0; i < 1990; ++i) ring.popOldest(r);  // head near the end
    for (int i = 0; i < 2037; ++i) ring.push({i, nullptr, nullptr, nullptr});
    ASSERT_LT(ring.tail(), ring.head());
    ring.reserve(1);
    EXPECT_EQ(ring.head(), 0);
    EXPECT_EQ(ring.tail(), ring.count());
    for (int i = 0; i < 10; ++i) ring.popOldest(r);
    for (int i = 0; i < 2037; ++i) {
        ASSERT_TRUE(ring.popOldest(r));
        ASSERT_EQ(r.index, i);
    }
}

TEST(GlobalTileMemory, TilesTakeFromTheRingAndGiveBack) {
    blockRing16().flush();
    const int32_t chunksBefore = tilePool16().liveChunkCount();
    {
        PixBlk16 t(7);
        t.materialize();
        EXPECT_EQ(blockRing16().count(), 31);
        EXPECT_EQ(t.shareCount(), 1);
    }
    EXPECT_EQ(blockRing16().count(), 31);  // 32 waiting would send one home
    blockRing16().flush();
    EXPECT_EQ(tilePool16().liveChunkCount(), chunksBefore);
}

TEST(GlobalTileMemory, EightBitTilesUseTheirOwnPool) {
    blockRing8().flush();
    const int32_t before16 = blockRing16().count();
    PixBlk8 t(0x1200);
    t.materialize();
    EXPECT_EQ(blockRing8().count(), 31);
    EXPECT_EQ(blockRing16().count(), before16);
    EXPECT_EQ(t.data[0], 0x12);
}

TEST(ConstantBlocks, HoldZeroAndFull) {
    const uint16_t* z = zeroBlock16();
    const uint16_t* f = fullBlock16();
    for (int i = 0; i < kTileSamples; ++i) {
        ASSERT_EQ(z[i], 0);
        ASSERT_EQ(f[i], 0xFFFF);
    }
    EXPECT_EQ(zeroBlock8()[4095], 0);
    EXPECT_EQ(fullBlock8()[4095], 0xFF);
}

}  // namespace
}  // namespace JQ
