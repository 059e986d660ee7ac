// Round trips shared by the 8- and 16-bit codecs, typed over the sample width: tile records at
// every level, the level limit on the smallest block, blocks of every shape and every delta
// width, and the block statistics behind the mode choice.

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <vector>

#include "engine/bitmap/codec/tile_codec_block.h"
#include "engine/bitmap/support/tile_codec_test_util.h"

namespace JQ {
namespace {

using namespace tile_codec_test;

template <class T>
class TileCodecRoundTrip : public ::testing::Test {
  protected:
    using C = Codec<T>;
    using Tile = typename C::Tile;
    using Samples = std::vector<T>;

    static Bytes encode(int w, int h, const Samples& s, int maxDepth) {
        GrowBuffer out;
        C::encode(w, h, s.data(), out, maxDepth);
        return {out.bytes().begin(), out.bytes().end()};
    }
    static Samples decode(int w, int h, const Bytes& b) {
        Samples s(static_cast<size_t>(w * h));
        MemArc arc(b.data(), static_cast<int32_t>(b.size()));
        C::decode(w, h, s.data(), arc);
        EXPECT_EQ(arc.position, static_cast<int32_t>(b.size())) << "the whole block is read";
        return s;
    }
};
TYPED_TEST_SUITE(TileCodecRoundTrip, SampleTypes, SampleTypeNames);

TYPED_TEST(TileCodecRoundTrip, TileRecordsAtEveryLevel) {
    using Tile = typename TestFixture::Tile;
    for (Kind kind : {Kind::photo, Kind::noise, Kind::ramp, Kind::flat})
        for (int level = 0; level <= 2; ++level)
            for (uint32_t seed : {1u, 2u}) {
                const auto s = makeTileOf<TypeParam>(kind, seed);
                Tile tile(0x4343);  // a byte word: both widths keep it through any record form
                tile.takeBlock();
                std::copy(s.begin(), s.end(), tile.data);
                tile.dirty = 1;
                const Bytes rec = recorded([&](ARCBase& a) { tile.write(a, level); });
                ASSERT_GE(rec.size(), 5u);
                EXPECT_EQ(Bytes(rec.begin(), rec.begin() + 4),
                          (Bytes{0x43, 0x43, 1, TestFixture::C::kDepth}));
                EXPECT_LE(rec.size(), 8448u);  // fits the staging archive of one tile

                Tile back(0x7777);
                MemArc arc(rec.data(), static_cast<int32_t>(rec.size()));
                back.read(arc);
                EXPECT_EQ(arc.position, static_cast<int32_t>(rec.size()));
                ASSERT_TRUE(back.hasBlock()) << kindName(kind) << " level " << level;
                EXPECT_EQ(std::vector<TypeParam>(back.data, back.data + 4096), s)
                    << kindName(kind) << " level " << level << " seed " << seed;
                EXPECT_EQ(back.value, 0x4343);
                EXPECT_EQ(back.dirty, 1);
            }
}

TYPED_TEST(TileCodecRoundTrip, LevelBoundsTheSmallestBlock) {
    for (Kind kind : {Kind::photo, Kind::noise, Kind::ramp})
        for (int level = 0; level <= 2; ++level) {
            const Bytes b = this->encode(64, 64, makeTileOf<TypeParam>(kind), level + 1);
            size_t at = 0;
            EXPECT_GE(smallestLeaf(b, at, 64, 64, TestFixture::C::kSampleBytes), 64 >> (level + 1))
                << kindName(kind) << " level " << level;
            EXPECT_EQ(at, b.size());
        }
}

// Runs of values, small steps or wide jumps (around the limits of the widest delta field).
template <class T>
std::vector<T> content(std::mt19937& rng, int n) {
    constexpr uint32_t maxValue = std::numeric_limits<T>::max();
    std::vector<T> s(static_cast<size_t>(n));
    const int style = static_cast<int>(rng() % 4);
    uint32_t v = rng() % (maxValue + 1);
    for (int i = 0; i < n; ++i) {
        switch (style) {
            case 0:
                if (rng() % 7 == 0) v = rng() % (maxValue + 1);
                break;
            case 1:
                v = (v + rng() % 5 - 2) & maxValue;
                break;
            case 2:
                v = rng() % (maxValue + 1);
                break;
            default: {
                const uint32_t jump = maxValue > 255 ? 16383 + rng() % 3 : 63 + rng() % 3;
                v = (rng() & 1) ? (v + jump) & maxValue : (v - jump) & maxValue;
            }
        }
        s[static_cast<size_t>(i)] = static_cast<T>(v);
    }
    return s;
}

TYPED_TEST(TileCodecRoundTrip, EveryShapeAndDepthLimit) {
    std::mt19937 rng(2024 + sizeof(TypeParam));
    for (int trial = 0; trial < 1500; ++trial) {
        const int w = 1 + static_cast<int>(rng() % 64);
        const int h = 1 + static_cast<int>(rng() % (4096 / w < 64 ? 4096 / w : 64));
        const int maxDepth = static_cast<int>(rng() % 7);
        const auto s = content<TypeParam>(rng, w * h);
        ASSERT_EQ(this->decode(w, h, this->encode(w, h, s, maxDepth)), s)
            << w << "x" << h << " depth " << maxDepth;
    }
}

// Every delta width, with field counts that end anywhere inside a byte or word.
TYPED_TEST(TileCodecRoundTrip, EveryDeltaWidth) {
    constexpr int maxValue = std::numeric_limits<TypeParam>::max();
    for (int width = 1; width <= TestFixture::C::kMaxDeltaWidth; ++width) {
        const int hi = 1 << (width - 1);  // the steps hi and 1 - hi span the width exactly
        for (int n = 40; n <= 64; ++n) {
            // steps of hi and 1 - hi, drifting up by one every two samples
            const int base = maxValue - hi - 33;
            std::vector<TypeParam> s(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i)
                s[i] = static_cast<TypeParam>(base + i / 2 + (i % 2 ? hi : 0));
            const Bytes b = this->encode(n, 1, s, 0);
            ASSERT_EQ(b.at(1), 1) << "delta mode, width " << width << ", " << n << " samples";
            ASSERT_EQ(b.at(2), width) << n << " samples";
            ASSERT_EQ(this->decode(n, 1, b), s) << "width " << width << ", " << n << " samples";
        }
    }
}

// The block statistics behind the mode choice: the vector form against the plain one.
TYPED_TEST(TileCodecRoundTrip, BlockStatisticsMatchThePlainForm) {
    std::mt19937 rng(7);
    for (int trial = 0; trial < 4000; ++trial) {
        const int w = 1 + static_cast<int>(rng() % 64);
        const int h = 1 + static_cast<int>(rng() % 8);
        const int stride = w + static_cast<int>(rng() % 3);
        std::vector<TypeParam> s = content<TypeParam>(rng, stride * h);
        if (trial % 5 == 0)  // extremes next to each other
            for (auto& v : s)
                v = (rng() & 1) ? std::numeric_limits<TypeParam>::max() : TypeParam{0};
        const auto fast = tile_codec::blockStats(s.data(), stride, w, h);
        const auto plain = tile_codec::blockStats(s.data(), stride, w, h, true);
        ASSERT_EQ(fast.lo, plain.lo) << trial;
        ASSERT_EQ(fast.hi, plain.hi) << trial;
        ASSERT_EQ(fast.changes, plain.changes) << trial;
    }
}

}  // namespace
}  // namespace JQ
