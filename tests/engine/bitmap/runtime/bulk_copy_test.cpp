/*
 * Checks the bulk copies and fills at lengths around their likely block borders and at odd starts.
 * The buffers are larger than the range written, so a store before or past it shows up as a
 * changed value. The wide fills are also compared with a plain loop over many random cases.
 */
#include "engine/bitmap/runtime/bulk_copy.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

TEST(BulkCopy, CopyBytesCopiesExactlyTheCount) {
    for (int32_t n : {0, 1, 2, 3, 4, 31, 32, 33, 543, 544, 545, 4099}) {
        // The target has 3 guard bytes before the copied range and 13 after it.
        std::vector<uint8_t> src(n + 8), dst(n + 16, 0xEE);
        for (int i = 0; i < n + 8; ++i) src[i] = static_cast<uint8_t>(i * 7 + 1);
        // Odd offsets: any alignment.
        JQ::copyBytes(dst.data() + 3, src.data() + 1, n);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(dst[i], 0xEE);
        for (int i = 0; i < n; ++i) ASSERT_EQ(dst[3 + i], src[1 + i]) << n;
        for (int i = n + 3; i < n + 16; ++i) EXPECT_EQ(dst[i], 0xEE) << n;
    }
}

TEST(BulkCopy, FillsStopAtTheCount) {
    // A count of -1 must write nothing, just like 0. The largest count, 544, stays inside the 600
    // elements even when the start is moved by 1.
    for (int32_t n : {-1, 0, 1, 7, 271, 272, 543, 544}) {
        std::vector<uint16_t> w(600, 0);
        // An odd start: the stores need no alignment.
        EXPECT_EQ(JQ::fillWords(w.data() + 1, 0xABCD, n), w.data() + 1);
        for (int i = 0; i < 600; ++i) ASSERT_EQ(w[i], i >= 1 && i <= n ? 0xABCD : 0) << n;
        std::vector<uint8_t> b(600, 0);
        EXPECT_EQ(JQ::fillBytes(b.data(), 0x5A, n), b.data());
        for (int i = 0; i < 600; ++i) ASSERT_EQ(b[i], i < n ? 0x5A : 0) << n;
        std::vector<uint32_t> f(600, 0);
        EXPECT_EQ(JQ::fillDwords(f.data() + 1, 0xA1B2C3D4, n), f.data() + 1);
        for (int i = 0; i < 600; ++i) ASSERT_EQ(f[i], i >= 1 && i <= n ? 0xA1B2C3D4 : 0u) << n;
        std::vector<uint32_t> d(600, 0), s(600, 0x11223344);
        JQ::copyDwords(d.data(), s.data(), n);
        for (int i = 0; i < 600; ++i) ASSERT_EQ(d[i], i < n ? 0x11223344u : 0u) << n;
    }
}

// The wide fills against a fill of one value at a time, at every start phase and across the
// lengths where the end stores overlap the middle ones.
template <typename T, typename Fill>
void compareWithOneByOne(Fill fill) {
    // The fixed seed makes a failing round repeatable.
    std::mt19937 rng(77);
    for (int round = 0; round < 3000; ++round) {
        // The first 200 rounds take the lengths 0 to 199 in turn, the later ones random lengths up
        // to 4999.
        const int32_t count = round < 200 ? round : static_cast<int32_t>(rng() % 5000);
        const int offset = static_cast<int>(rng() % 16);
        const auto value = static_cast<T>(rng());
        // With an offset of at most 15, at least 17 elements remain untouched past the end.
        // Comparing the whole vectors checks these margins too.
        std::vector<T> fast(static_cast<size_t>(count) + 32, T{0x5A}), plain = fast;
        EXPECT_EQ(fill(fast.data() + offset, value, count), fast.data() + offset);
        for (int32_t i = 0; i < count; ++i) plain[static_cast<size_t>(offset + i)] = value;
        ASSERT_EQ(fast, plain) << "count " << count << ", offset " << offset;
    }
}

TEST(BulkCopy, WideFillsMatchTheOneByOneFill) {
    compareWithOneByOne<uint16_t>(JQ::fillWords);
    compareWithOneByOne<uint32_t>(JQ::fillDwords);
}

}  // namespace
