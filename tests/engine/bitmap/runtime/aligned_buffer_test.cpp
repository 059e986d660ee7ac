/*
 * Checks the buffers that hand out memory aligned to 32 bytes. An aligned buffer keeps the raw
 * block beside the aligned pointer into it, and copies get a block of their own. The scratch
 * buffer serves small requests from storage inside the object and larger ones from the heap.
 */
#include "engine/bitmap/runtime/aligned_buffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>

namespace {

bool aligned32(const void* p) {
    return reinterpret_cast<uintptr_t>(p) % 32 == 0;
}

TEST(AlignedBuffer, AlignedWithinTheFirst32Bytes) {
    for (int32_t n : {0, 1, 31, 100, 4097}) {
        JQ::AlignedBuffer b;
        b.allocate(n);
        EXPECT_TRUE(aligned32(b.aligned));
        const auto off =
            static_cast<uint8_t*>(static_cast<void*>(b.aligned)) - static_cast<uint8_t*>(b.raw);
        EXPECT_GE(off, 0);
        EXPECT_LT(off, 32);
        EXPECT_EQ(b.size, n);
    }
    JQ::AlignedBuffer words;
    words.alloc(10);  // 32-bit words
    EXPECT_EQ(words.bytes(), 40u);
    JQ::RowBuffer16 row;
    row.alloc(10);
    // The elements are 16 bits wide here, so 10 of them take 20 bytes.
    EXPECT_EQ(row.bytes(), 20u);
    EXPECT_TRUE(aligned32(row.aligned));
}

TEST(AlignedBuffer, ResizeCopyAndAssignment) {
    JQ::AlignedBuffer a;
    a.allocate(64);
    std::iota(a.aligned, a.aligned + 64, 0);
    void* raw = a.raw;
    a.resize(64);  // same size: block and contents stay
    EXPECT_EQ(a.raw, raw);
    EXPECT_EQ(a.aligned[63], 63);
    JQ::AlignedBuffer b;
    b = a;
    EXPECT_EQ(b.size, 64);
    EXPECT_EQ(b.aligned[10], 10);
    EXPECT_NE(b.aligned, a.aligned);
    const JQ::AlignedBuffer& same = b;
    b = same;  // self-assignment, through a reference so that compilers do not warn
    EXPECT_EQ(b.aligned[10], 10);
    // copyFrom takes no length, so the source is made as large as the buffer.
    uint8_t src[64] = {};
    src[5] = 200;
    b.copyFrom(src);
    EXPECT_EQ(b.aligned[5], 200);
    JQ::AlignedBuffer none;
    none.copyFrom(src);  // no block: nothing
    EXPECT_EQ(none.aligned, nullptr);
}

TEST(ScratchBuffer, InlineUpTo4096ThenHeap) {
    JQ::ScratchBuffer s;
    EXPECT_EQ(s.reserve(4096), s.inlineAligned);
    EXPECT_EQ(s.heapRaw, nullptr);
    EXPECT_TRUE(aligned32(s.current));
    // The inline storage needs spare room: after moving up to an aligned start, 4096 bytes must
    // still fit.
    EXPECT_LE(s.current + 4096, s.inlineStorage + sizeof s.inlineStorage);
    JQ::ScratchBuffer t;
    uint8_t* p = t.reserve(4097);
    EXPECT_NE(t.heapRaw, nullptr);
    EXPECT_EQ(p, t.heapAligned);
    EXPECT_TRUE(aligned32(p));
    // Touches the last of the 4097 bytes.
    p[4096] = 1;
}

}  // namespace
