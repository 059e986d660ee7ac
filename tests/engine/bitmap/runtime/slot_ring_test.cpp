/*
 * Pins down how SlotRing lends its buffers. A successful acquire stores the buffer's address in
 * the caller's pointer variable and returns it too, and the ring nulls that variable when it takes
 * the buffer back. The tests follow this through eviction, resizing, release and destruction on
 * rings local to each test. The last one works on the shared tile group cache instead, so it has
 * to put the size back.
 */
#include "engine/bitmap/runtime/slot_ring.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/bitmap/runtime/jq_global.h"

namespace JQ {
namespace {

TEST(SlotRing, BuffersAreAlignedAndSpacedBySlotSize) {
    SlotRing ring(kTileGroupBytes);
    ring.resize(3);
    ASSERT_EQ(ring.capacity(), 3);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(ring.slot(0)) % 32, 0u);
    EXPECT_EQ(static_cast<uint8_t*>(ring.slot(2)) - static_cast<uint8_t*>(ring.slot(0)),
              static_cast<std::ptrdiff_t>(2 * kTileGroupBytes));
}

TEST(SlotRing, FullRingTakesBackTheOldestLoan) {
    // With capacity n the ring keeps n - 1 loans: acquiring into the head evicts it.
    // The owners outlive the ring, whose destruction clears them.
    void* a = nullptr;
    void* b = nullptr;
    void* c = nullptr;
    void* d = nullptr;
    SlotRing ring(64);
    ring.resize(3);
    EXPECT_EQ(ring.acquire(&a), ring.slot(0));
    EXPECT_EQ(ring.acquire(&b), ring.slot(1));
    EXPECT_EQ(a, ring.slot(0));
    // The third acquire lends slot 2 and already takes slot 0 back, so a is null one call before
    // slot 0 is lent again to d.
    EXPECT_EQ(ring.acquire(&c), ring.slot(2));
    EXPECT_EQ(a, nullptr) << "the oldest owner loses its buffer";
    EXPECT_EQ(b, ring.slot(1));
    EXPECT_EQ(c, ring.slot(2));
    EXPECT_EQ(ring.acquire(&d), ring.slot(0));
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(ring.ownerOf(0), &d);
    EXPECT_EQ(ring.ownerOf(1), nullptr);
}

TEST(SlotRing, ResizeAndDestructionClearEveryOwner) {
    void* a = nullptr;
    void* b = nullptr;
    {
        SlotRing ring(64);
        ring.resize(4);
        ring.acquire(&a);
        ring.acquire(&b);
        ring.resize(4);  // same size: nothing happens
        EXPECT_NE(a, nullptr);
        ring.resize(2);
        EXPECT_EQ(a, nullptr);
        EXPECT_EQ(b, nullptr);
        ring.acquire(&a);
        EXPECT_NE(a, nullptr);
    }
    EXPECT_EQ(a, nullptr) << "the end of the ring clears its last owner";
}

TEST(SlotRing, NoBuffersMeansNothingCached) {
    SlotRing ring(64);
    // Address 1 is a marker that is never dereferenced; it shows that an acquire without buffers
    // leaves the variable as it was instead of nulling it.
    void* a = reinterpret_cast<void*>(1);
    EXPECT_EQ(ring.acquire(&a), nullptr);
    EXPECT_EQ(a, reinterpret_cast<void*>(1));
    ring.resize(2);
    ring.resize(0);
    EXPECT_EQ(ring.acquire(&a), nullptr);
}

TEST(SlotRing, ReleasedBufferIsNotClearedLater) {
    void* a = nullptr;
    void* b = nullptr;  // outlives the ring, whose destruction clears it
    SlotRing ring(64);
    ring.resize(2);
    ring.acquire(&a);
    // With two slots the next acquire would null a, had the loan not been ended here; release
    // takes the buffer address and leaves a itself unchanged.
    ring.release(a);
    ring.acquire(&b);  // evicts slot 0, whose owner already left
    EXPECT_NE(a, nullptr);
}

TEST(SlotRing, TileGroupCacheFollowsTheApplicationSize) {
    SlotRing& cache = tileGroupCache();
    const int32_t before = JQGlobal::tileGroupCacheWanted();
    JQGlobal::setTileGroupCacheSize(before + 3);
    // EXPECT lets the test go on after a mismatch, so the shared cache still gets its old size
    // back below.
    EXPECT_EQ(cache.capacity(), before + 3);
    JQGlobal::setTileGroupCacheSize(before);
    EXPECT_EQ(cache.capacity(), before);
    EXPECT_EQ(displaySlotPool().slotBytes(), kDisplaySlotBytes);
}

}  // namespace
}  // namespace JQ
