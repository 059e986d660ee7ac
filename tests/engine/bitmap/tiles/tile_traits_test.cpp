// The traits of the three tile types, checked against what each depth can hold: a value written
// through them reads back as its depth keeps it, spans stop where they end (the 1-bit fill works
// byte-wise), and the uniform and memory answers match the tile's state.

#include "engine/bitmap/tiles/tile_traits.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace JQ {
namespace {

// What a depth keeps of a 16-bit value, written out per depth rather than through the traits.
uint16_t keptBy(int bits, uint16_t v) {
    if (bits == 16) return v;
    if (bits == 8) return static_cast<uint16_t>((v >> 8) * 0x0101);
    return (v & 0x8000) ? 0xFFFF : 0;
}

template <class Tile>
class TileTraitsTest : public ::testing::Test {
  protected:
    using Traits = TileTraits<Tile>;
    static constexpr int kBits = Traits::kBits;
};

using TileTypes = ::testing::Types<PixBlk16, PixBlk8, PixBlk1>;
TYPED_TEST_SUITE(TileTraitsTest, TileTypes);

TYPED_TEST(TileTraitsTest, QuantizeKeepsWhatTheDepthHolds) {
    using Traits = typename TestFixture::Traits;
    for (uint16_t v : {0x0000, 0x00FF, 0x7FFF, 0x8000, 0x12FF, 0xABCD, 0xFFFF})
        EXPECT_EQ(Traits::quantize(v), keptBy(TestFixture::kBits, v)) << std::hex << v;
}

TYPED_TEST(TileTraitsTest, PutAndGetSpanRoundTrip) {
    using Traits = typename TestFixture::Traits;
    TypeParam t(0);
    EXPECT_FALSE(Traits::hasMemory(t));
    Traits::prepare(t);
    ASSERT_TRUE(Traits::hasMemory(t));
    std::array<uint16_t, 64> row{};
    for (int x = 0; x < 64; ++x) row[x] = static_cast<uint16_t>(x * 0x0421 + (x & 1) * 0x8000);
    Traits::putSpan(t, 0, 5, 64, row.data());
    Traits::put(t, 63, 63, 0xFFFF);
    std::array<uint16_t, 64> back{};
    Traits::getSpan(t, 0, 5, 64, back.data());
    for (int x = 0; x < 64; ++x) {
        EXPECT_EQ(back[x], keptBy(TestFixture::kBits, row[x])) << "column " << x;
        EXPECT_EQ(Traits::get(t, x, 5), back[x]);
    }
    EXPECT_EQ(Traits::get(t, 63, 63), 0xFFFF);
    EXPECT_EQ(Traits::get(t, 62, 63), 0);
}

// Runs that start and end inside a byte, span whole bytes, or cover a single sample.
TYPED_TEST(TileTraitsTest, FillSpanTouchesOnlyItsRun) {
    using Traits = typename TestFixture::Traits;
    struct Run {
        int x, n;
    };
    for (Run run : {Run{.x = 3, .n = 2}, Run{.x = 5, .n = 13}, Run{.x = 8, .n = 16},
                    Run{.x = 0, .n = 64}, Run{.x = 63, .n = 1}, Run{.x = 10, .n = 0}}) {
        TypeParam t(0);
        Traits::prepare(t);
        Traits::fillSpan(t, run.x, 7, run.n, 0xFFFF);
        for (int y : {6, 7, 8})
            for (int x = 0; x < 64; ++x) {
                const bool inside = y == 7 && x >= run.x && x < run.x + run.n;
                ASSERT_EQ(Traits::get(t, x, y), inside ? 0xFFFF : 0)
                    << "run " << run.x << "+" << run.n << " at " << x << "," << y;
            }
    }
}

TYPED_TEST(TileTraitsTest, InvertComplementsSamplesAndUniformValues) {
    using Traits = typename TestFixture::Traits;
    TypeParam u(0);
    Traits::invert(u);
    EXPECT_FALSE(Traits::hasMemory(u));
    EXPECT_EQ(Traits::get(u, 9, 9), 0xFFFF);

    TypeParam t(0);
    Traits::prepare(t);
    Traits::put(t, 2, 3, 0xFFFF);
    TypeParam sharer(t);  // a 16- or 8-bit copy shares the block: inverting t must not reach it
    Traits::invert(t);
    EXPECT_EQ(Traits::get(t, 2, 3), 0);
    EXPECT_EQ(Traits::get(t, 4, 3), 0xFFFF);
    EXPECT_EQ(Traits::get(sharer, 2, 3), 0xFFFF);
    EXPECT_EQ(Traits::get(sharer, 4, 3), 0);
}

TYPED_TEST(TileTraitsTest, MakeUniformDropsMemoryAndDirtyByte) {
    using Traits = typename TestFixture::Traits;
    TypeParam t(0);
    Traits::prepare(t);
    t.dirty = 1;
    const int64_t withMemory = Traits::memoryBytes(t);
    Traits::makeUniform(t, 0xC0DE);
    EXPECT_FALSE(Traits::hasMemory(t));
    EXPECT_EQ(t.value, keptBy(TestFixture::kBits, 0xC0DE));
    EXPECT_EQ(t.dirty, 0);
    // A block of 4096 samples of the depth's width (512 bytes of bits) over the uniform head.
    const int64_t sampleBytes = TestFixture::kBits == 1 ? 512 : 4096 * (TestFixture::kBits / 8);
    EXPECT_EQ(withMemory - Traits::memoryBytes(t), sampleBytes);
}

// An edge tile compacts when its inside part is even, a whole tile only when all of it is.
TYPED_TEST(TileTraitsTest, CompactAreaLooksAtTheInsidePart) {
    using Traits = typename TestFixture::Traits;
    const auto edgeTile = [] {
        TypeParam t(0);
        Traits::prepare(t);
        Traits::fillSpan(t, 40, 0, 24, 0xFFFF);  // differs only right of column 39
        t.dirty = 1;
        return t;
    };
    TypeParam inside = edgeTile();
    EXPECT_TRUE(Traits::compactArea(inside, 40, 64));
    EXPECT_FALSE(Traits::hasMemory(inside));
    EXPECT_EQ(inside.value, 0);
    TypeParam whole = edgeTile();
    EXPECT_FALSE(Traits::compactArea(whole, 64, 64));
    EXPECT_TRUE(Traits::hasMemory(whole));
}

}  // namespace
}  // namespace JQ
