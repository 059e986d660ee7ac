// The staging chain and the growing buffer.

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "engine/bitmap/runtime/jq_err.h"
#include "engine/storage/archive/archive_test_support.h"
#include "engine/storage/archive/buff_arc.h"
#include "engine/storage/archive/chain_arc.h"

using namespace JQ;

namespace {

// Gives 1, 2, 3 and so on. Up to n = 255 the values are distinct and none is 0, so a misplaced
// byte or a zero-filled gap shows up.
std::vector<uint8_t> counting(int n) {
    std::vector<uint8_t> v(static_cast<size_t>(n));
    std::iota(v.begin(), v.end(), uint8_t{1});
    return v;
}

TEST(ChainArc, PiecesCrossBlocksAndReadBackInOrder) {
    const std::vector<uint8_t> data = counting(100);
    ChainArc chain(7);
    int at = 0;
    // With blocks of 7, the pieces 1 and 6 fill the first block exactly, 7 fills the second, 13
    // crosses a border, 0 must change nothing, and 30 and 43 span several blocks. Together they
    // make 100.
    for (int piece : {1, 6, 7, 13, 0, 30, 43}) {
        chain.write(data.data() + at, piece);
        at += piece;
    }
    ASSERT_EQ(chain.total, 100);
    std::vector<uint8_t> back(100);
    at = 0;
    // Cut differently from the writes, so reading cannot depend on where the written pieces ended.
    for (int piece : {50, 3, 47}) {
        chain.read(back.data() + at, piece);
        at += piece;
    }
    EXPECT_EQ(back, data);
    uint8_t more = 0;
    EXPECT_THROW(chain.read(&more, 1), Err);
}

TEST(ChainArc, CopiesEveryStagedByteOut) {
    const std::vector<uint8_t> data = counting(25);
    ChainArc chain(10);
    chain.write(data.data(), 25);
    // The 25 staged bytes lie in three blocks of 10, 10 and 5, which must arrive joined and in
    // order.
    BuffArc out(0, 16);
    chain.copyOutTo(out);
    EXPECT_EQ(std::vector<uint8_t>(out.bytes().begin(), out.bytes().end()), data);
}

TEST(ChainArc, BytesPassedOverWithoutASourceReadAsZeros) {
    // Blocks are not cleared when made: leave freed heap chunks of the blocks' size holding a
    // pattern first, so that a block that reuses one would show the pattern where zeros belong.
    {
        std::vector<uint8_t> dirty[4] = {
            std::vector<uint8_t>(8, 0xA5), std::vector<uint8_t>(8, 0xA5),
            std::vector<uint8_t>(8, 0xA5), std::vector<uint8_t>(8, 0xA5)};
    }
    const std::vector<uint8_t> data = counting(5);
    ChainArc chain(8);
    chain.write(data.data(), 5);
    // The gap covers bytes 5 to 13: the last three of the first block and the first six of the
    // second.
    chain.write(nullptr, 9);  // crosses into a second block
    chain.write(data.data(), 5);
    // Starts at 0xFF so that a byte the read skips is not taken for a zero.
    std::vector<uint8_t> back(19, 0xFF);
    chain.read(back.data(), 19);
    std::vector<uint8_t> want = data;
    want.insert(want.end(), 9, 0);
    want.insert(want.end(), data.begin(), data.end());
    EXPECT_EQ(back, want);
}

TEST(BuffArc, GrowsTakesRoomAndRefusesReadsPastItsBytes) {
    BuffArc arc(2, 3);
    const std::vector<uint8_t> data = counting(5);
    arc.write(data.data(), 5);
    arc.write(nullptr, 2);
    EXPECT_EQ(arc.size(), 7);
    std::vector<uint8_t> back(7);
    arc.read(back.data(), 7);
    EXPECT_EQ(back, (std::vector<uint8_t>{1, 2, 3, 4, 5, 0, 0}));
    uint8_t more = 0;
    // A try block instead of EXPECT_THROW, because the value of the error is checked as well as
    // the throw.
    try {
        arc.read(&more, 1);
        ADD_FAILURE() << "read past the end";
    } catch (Err e) {
        EXPECT_EQ(e, errMalformed);
    }
}

}  // namespace
