// Ring queue growth and the aligned scratch arrays.

#include "engine/bitmap/runtime/ring_queue.h"

#include <gtest/gtest.h>

#include "engine/bitmap/runtime/scratch_arrays.h"

namespace JQ {
namespace {

// Five consecutive words from v, so checking the first and the last also catches an entry that was
// copied only in part.
RingEntry entry(int32_t v) {
    return RingEntry{{v, v + 1, v + 2, v + 3, v + 4}};
}

// With 4 slots, three pushes fit. The fourth would fill the ring, so it first grows to 4 + 10 + 1
// = 15, which means one slot stays free.
TEST(RingQueue, GrowsWhenTheNextPushWouldFillIt) {
    RingQueue q(4, 10);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(q.push(entry(i)), i + 1);
    EXPECT_EQ(q.capacity, 4);
    q.push(entry(3));
    EXPECT_EQ(q.capacity, 4 + 10 + 1);
    RingEntry e;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(q.pop(e));
        EXPECT_EQ(e.words[0], i);
        EXPECT_EQ(e.words[4], i + 4);
    }
    EXPECT_FALSE(q.pop(e));
    // Four entries have been popped, yet both cursors are back at 0: an emptied queue is rewound.
    EXPECT_EQ(q.head, 0);
    EXPECT_EQ(q.tail, 0);
}

TEST(RingQueue, UnrollsAWrappedQueueOnGrowth) {
    RingQueue q(8, 4);
    RingEntry e;
    // Queues -5 to 0; the five pops then leave the entry 0 at slot 5.
    for (int i = 0; i < 6; ++i) q.push(entry(i - 5));
    for (int i = 0; i < 5; ++i) q.pop(e);          // head 5, entry 0 left
    for (int i = 1; i < 7; ++i) q.push(entry(i));  // wraps past the end
    ASSERT_EQ(q.count, 7);
    // Six more pushes carry tail from 6 past slot 7 round to 4, behind head at 5.
    ASSERT_LT(q.tail, q.head);
    // Seven used plus two wanted exceed 8 slots. Growth must also move the entries into queue
    // order from slot 0; enlarging the block alone would leave a gap in the middle.
    EXPECT_EQ(q.reserve(2), 8 + 2 + 4);
    EXPECT_EQ(q.head, 0);
    EXPECT_EQ(q.tail, 7);
    EXPECT_EQ(q.entries[0].words[0], 0);
    for (int i = 0; i < 7; ++i) {
        ASSERT_TRUE(q.pop(e));
        EXPECT_EQ(e.words[0], i);
    }
    EXPECT_EQ(q.reserve(1), 14);  // room enough: unchanged
}

TEST(ScratchArrays, InlineUpToTheRoomThenHeap) {
    AlignedWordBuffer<256> w;
    w.resize(256);
    EXPECT_FALSE(w.onHeap());
    EXPECT_EQ(reinterpret_cast<uintptr_t>(w.data()) % 32, 0u);
    w[255] = 7;
    w.resize(257);
    EXPECT_TRUE(w.onHeap());
    // 257 words of 2 bytes plus 32 spare bytes, which leave room to shift the start to a 32-byte
    // boundary.
    EXPECT_EQ(w.heapBytes(), 546u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(w.data()) % 32, 0u);
    w[256] = 1;
    AlignedDwordBuffer<100> d(101);
    EXPECT_EQ(d.heapBytes(), 4u * 101 + 32);
    SampleBuffer16 s;
    // The comma expression reserves first and then yields onHeap, so 16384 samples are the last
    // size held inline.
    EXPECT_FALSE((s.reserve(16384), s.onHeap()));
    EXPECT_TRUE((s.reserve(16385), s.onHeap()));
}

}  // namespace
}  // namespace JQ
