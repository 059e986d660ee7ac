// Arithmetic on 16-bit tiles: the sample formulas, the aligned-pair shortcuts and the uniform
// shortcuts.

#include <gtest/gtest.h>

#include <array>

#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/tile_arith.h"
#include "engine/bitmap/tiles/tile_kernels16.h"
#include "engine/bitmap/support/tile_test_util.h"

namespace JQ {
namespace {

using testutil::filled16;
using testutil::SampleSource;
using testutil::tile16;

TEST(TileArith, Primitives) {
    EXPECT_EQ(mul16(0xFFFF, 0xFFFF), 0xFFFF);
    EXPECT_EQ(mul16(0xFFFF, 0x8000), 0x7FFF);
    EXPECT_EQ(mul16(0, 0xFFFF), 0);
    EXPECT_EQ(ratio16(100, 0x8000), 199);  // table entry 0xFFFE
    EXPECT_EQ(ratio16(100, 0x7FFF), 200);
    EXPECT_EQ(ratio16(5, 5), 0xFFFF);
    EXPECT_EQ(ratio16(0, 0), 0xFFFF);
    EXPECT_EQ(lerp16(0, 0xFFFF, 0xFFFF), 0xFFFF);
    EXPECT_EQ(lerp16(0xFFFF, 0, 0xFFFF), 0);
    EXPECT_EQ(lerp16(1000, 0, 0x8000), 499);  // -1000 * 0x8001 >> 16 floors to -501
    EXPECT_EQ(lerp16(1, 0, 0x8000), 0);       // the shift floors a negative product
    EXPECT_EQ(screen16(0, 0), 0);
    EXPECT_EQ(screen16(0x8000, 0x8000), 0xC000);
}

TEST(PixBlk16Scale, PairOfFullTakesTheLevelExactly) {
    PixBlk16 t = filled16(0xFFFF);
    t.scale(0x8000);
    EXPECT_EQ(t.getPix(0, 0), 0x8000);
    EXPECT_EQ(t.getPix(63, 63), 0x8000);
    EXPECT_EQ(t.dirty, 1);
    PixBlk16 u = tile16([](int x, int) { return static_cast<uint16_t>(x == 0 ? 0xFFFF : 7); });
    u.scale(0x8000);
    EXPECT_EQ(u.getPix(0, 0), 0x7FFF);  // its pair is (0xFFFF, 7): the formula applies
    EXPECT_EQ(u.getPix(2, 0), mul16(7, 0x8000));
}

TEST(PixBlk16Scale, Shortcuts) {
    PixBlk16 t = filled16(1234);
    uint16_t* before = t.data;
    t.scale(0xFFFF);
    EXPECT_EQ(t.data, before);
    EXPECT_EQ(t.dirty, 0);
    PixBlk16 z(0);
    z.scale(0);
    EXPECT_FALSE(z.hasBlock());
    t.scale(0);
    EXPECT_TRUE(t.isUniform(0));
    PixBlk16 full(0xFFFF);
    full.scale(0x1234);
    EXPECT_EQ(full.value, 0x1234);
    PixBlk16 half(0x8000);
    half.scale(0x8000);
    EXPECT_EQ(half.value, mul16(0x8000, 0x8000));
}

TEST(PixBlk16Multiply, PairRulesAndUniformShortcuts) {
    PixBlk16 other = tile16([](int x, int) -> uint16_t {
        switch (x / 2 % 4) {
            case 0:
                return 0;
            case 1:
                return 0xFFFF;
            default:
                return 0x8000;
        }
    });
    PixBlk16 t = tile16([](int, int y) -> uint16_t {
        return y == 0 ? 0xFFFF : y == 1 ? 0 : 0x4000;
    });
    t.multiply(other);
    EXPECT_EQ(t.getPix(0, 2), 0);       // other pair (0, 0)
    EXPECT_EQ(t.getPix(2, 2), 0x4000);  // other pair full: left alone
    EXPECT_EQ(t.getPix(4, 0), 0x8000);  // this pair full takes other's pair
    EXPECT_EQ(t.getPix(4, 1), 0);       // this pair zero stays
    EXPECT_EQ(t.getPix(4, 2), mul16(0x8000, 0x4000));

    PixBlk16 whole(0xFFFF);
    whole.multiply(other);
    EXPECT_EQ(whole.data, other.data);  // both share one block
    EXPECT_EQ(other.shareCount(), 2);

    PixBlk16 u(0x4000);
    u.multiply(other);
    EXPECT_EQ(u.getPix(0, 0), 0);
    EXPECT_EQ(u.getPix(2, 0), 0x4000);
    EXPECT_EQ(u.getPix(4, 0), mul16(0x8000, 0x4000));
    EXPECT_EQ(u.dirty, 1);

    PixBlk16 zero(0);
    zero.multiply(other);
    EXPECT_FALSE(zero.hasBlock());
}

TEST(PixBlk16Divide, LevelsAndTiles) {
    PixBlk16 t = filled16(100);
    t.divideByLevel(0);
    EXPECT_TRUE(t.isUniform(0xFFFF));
    PixBlk16 u = filled16(100);
    u.divideByLevel(0x8000);
    EXPECT_EQ(u.getPix(5, 5), 199);
    PixBlk16 other = tile16([](int x, int) { return static_cast<uint16_t>(x == 0 ? 0 : 0x7FFF); });
    PixBlk16 zero(0);
    zero.divide(other);
    EXPECT_TRUE(zero.isUniform(0));
    PixBlk16 v(100);
    v.divide(other);
    EXPECT_EQ(v.getPix(0, 0), 0xFFFF);  // 100 / 0
    EXPECT_EQ(v.getPix(1, 0), 200);
}

TEST(PixBlk16Screen, PairRules) {
    PixBlk16 t = tile16([](int x, int) -> uint16_t { return x < 2 ? 0 : x < 4 ? 0xFFFF : 0x8000; });
    t.screenLevel(0x8000);
    EXPECT_EQ(t.getPix(0, 0), 0x8000);  // pair of zeros takes the level
    EXPECT_EQ(t.getPix(2, 0), 0xFFFF);
    EXPECT_EQ(t.getPix(4, 0), 0xC000);
    PixBlk16 u(0);
    PixBlk16 s = filled16(0x1111);
    u.screen(s);
    EXPECT_EQ(u.data, s.data);  // a uniform 0 takes the other's content
    PixBlk16 f = filled16(0x1111);
    f.screen(PixBlk16(0xFFFF));
    EXPECT_TRUE(f.isUniform(0xFFFF));
    EXPECT_EQ(f.dirty, 0);
}

TEST(PixBlk16Composite, WeightsPickTheSides) {
    SampleSource src(7);
    PixBlk16 a = src.tile(), b = src.tile(), c = src.tile();
    struct Row {
        uint16_t w1, w2;
        int expect;  // 0 A, 1 B, 2 C, 3 mix
    };
    for (Row r :
         {Row{0x3000, 0x3000, 2}, Row{0, 0x1234, 1}, Row{0x1234, 0, 0}, Row{0x4000, 0x8000, 3}}) {
        // Weights held as blocks so the per-sample path runs.
        PixBlk16 w1 = filled16(r.w1), w2 = filled16(r.w2);
        PixBlk16 out(a);
        out.composite(out, b, c, w1, w2);
        for (int i = 0; i < kTileSamples; i += 97) {
            const int x = i % 64, y = i / 64;
            uint16_t want = 0;
            switch (r.expect) {
                case 0:
                    want = a.getPix(x, y);
                    break;
                case 1:
                    want = b.getPix(x, y);
                    break;
                case 2:
                    want = c.getPix(x, y);
                    break;
                default:
                    want = lerp16(b.getPix(x, y), c.getPix(x, y), ratio16(0x4000, 0x8000));
            }
            ASSERT_EQ(out.getPix(x, y), want) << r.w1 << " " << r.w2 << " at " << i;
        }
        EXPECT_EQ(out.dirty, 0);
    }
}

TEST(PixBlk16Composite, PairTestsComeFirst) {
    // Sample 0 has both weights 0; its a2 pair is (0, 0) but its a1 pair is not: A wins.
    PixBlk16 a = filled16(111), b = filled16(222), c = filled16(333);
    PixBlk16 w1 =
        tile16([](int x, int y) { return static_cast<uint16_t>(x == 1 && y == 0 ? 5 : 0); });
    PixBlk16 w2 = filled16(0);
    PixBlk16 out;
    out.composite(a, b, c, w1, w2);
    EXPECT_EQ(out.getPix(0, 0), 111);
    EXPECT_EQ(out.getPix(1, 0), 111);
    EXPECT_EQ(out.getPix(2, 0), 333);  // equal pairs give C
}

TEST(PixBlk16Composite, UniformAndBlockFormsAgree) {
    SampleSource src(99);
    for (int round = 0; round < 200; ++round) {
        const uint16_t v[5] = {src.sample(), src.sample(), src.sample(), src.sample(),
                               src.sample()};
        PixBlk16 u;
        u.composite(PixBlk16(v[0]), PixBlk16(v[1]), PixBlk16(v[2]), PixBlk16(v[3]), PixBlk16(v[4]));
        ASSERT_FALSE(u.hasBlock());
        // Colour tiles with blocks, uniform weights: the whole-tile mixes.
        PixBlk16 m;
        m.composite(filled16(v[0]), filled16(v[1]), filled16(v[2]), PixBlk16(v[3]), PixBlk16(v[4]));
        ASSERT_EQ(m.getPix(17, 40), u.value) << round;
        // Weight tiles with blocks: the per-sample form.
        PixBlk16 s;
        s.composite(PixBlk16(v[0]), PixBlk16(v[1]), PixBlk16(v[2]), filled16(v[3]), filled16(v[4]));
        ASSERT_EQ(s.getPix(17, 40), u.value) << round;
        ASSERT_FALSE(s.hasBlock());  // compacted
    }
}

TEST(PixBlk16CopyUnderMask, UniformMasks) {
    PixBlk16 t = filled16(1000, 1);
    t.copyUnderMask(nullptr, 50, PixBlk16(0));
    EXPECT_EQ(t.getPix(0, 0), 1000);
    EXPECT_EQ(t.dirty, 1);
    t.copyUnderMask(nullptr, 50, PixBlk16(0xFFFF));
    EXPECT_TRUE(t.isUniform(50));
    EXPECT_EQ(t.dirty, 0);
    PixBlk16 src = tile16([](int x, int) { return static_cast<uint16_t>(x * 1000); });
    t.copyUnderMask(src.data, 0, PixBlk16(0xFFFF));
    EXPECT_NE(t.data, src.data);  // a copy, not a share
    EXPECT_EQ(t.getPix(63, 0), 63000);
    EXPECT_EQ(t.dirty, 1);
    PixBlk16 u(1000);
    u.copyUnderMask(nullptr, 0, PixBlk16(0x8000));
    EXPECT_TRUE(u.isUniform(lerp16(1000, 0, 0x8000)));
}

TEST(PixBlk16CopyUnderMask, MaskWithBlockMixesPerSample) {
    PixBlk16 mask = tile16([](int x, int) -> uint16_t {
        return x < 2 ? 0 : x < 4 ? 0xFFFF : 0x4000;
    });
    PixBlk16 t(2000);
    PixBlk16 src = filled16(6000);
    t.copyUnderMask(src.data, src.value, mask);
    EXPECT_EQ(t.getPix(0, 0), 2000);
    EXPECT_EQ(t.getPix(2, 0), 6000);
    EXPECT_EQ(t.getPix(4, 0), lerp16(2000, 6000, 0x4000));
    EXPECT_EQ(t.dirty, 1);
}

TEST(PixBlk16MaskedMix, ZeroMaskLeavesBlockAndDirty) {
    PixBlk16 t = filled16(3, 1);
    uint16_t* before = t.data;
    t.maskedMix(filled16(9), PixBlk16(0));
    EXPECT_EQ(t.data, before);
    EXPECT_EQ(t.dirty, 1);
    PixBlk16 s = filled16(9);
    t.maskedMix(s, PixBlk16(0xFFFF));
    EXPECT_NE(t.data, s.data);
    EXPECT_EQ(t.getPix(1, 1), 9);
}

TEST(PixBlk16Coverage, UniformAccumulation) {
    PixBlk16 below(0), share;
    below.accumulateCoverage(PixBlk16(0x4000), share);
    EXPECT_TRUE(below.isUniform(0x4000));
    EXPECT_TRUE(share.isUniform(0xFFFF));

    PixBlk16 b2(0x8000), s2;
    b2.accumulateCoverage(PixBlk16(0x8000), s2);
    EXPECT_TRUE(b2.isUniform(0xC000));
    EXPECT_TRUE(s2.isUniform(0xAAAA));

    PixBlk16 b3 = filled16(0x1234), s3(77);
    b3.accumulateCoverage(PixBlk16(0), s3);
    EXPECT_TRUE(s3.isUniform(0));
    EXPECT_EQ(b3.getPix(0, 0), 0x1234);

    PixBlk16 b4 = filled16(0x1234), s4;
    b4.accumulateCoverage(PixBlk16(0xFFFF), s4);
    EXPECT_TRUE(b4.isUniform(0xFFFF));
    EXPECT_TRUE(s4.isUniform(0xFFFF));
}

TEST(PixBlk16Coverage, LayerWithSamples) {
    PixBlk16 layer = tile16([](int x, int) -> uint16_t {
        return x < 2 ? 0 : x < 4 ? 0xFFFF : 0x8000;
    });
    PixBlk16 fullBelow(0xFFFF), s1;
    fullBelow.accumulateCoverage(layer, s1);
    EXPECT_TRUE(fullBelow.isUniform(0xFFFF));
    EXPECT_EQ(s1.data, layer.data);

    PixBlk16 empty(0), s2;
    empty.accumulateCoverage(layer, s2);
    EXPECT_EQ(empty.data, layer.data);
    EXPECT_EQ(s2.getPix(0, 0), 0);
    EXPECT_EQ(s2.getPix(4, 0), 0xFFFF);

    PixBlk16 below = tile16([](int, int y) -> uint16_t {
        return y == 0 ? 0 : y == 1 ? 0xFFFF : 0x8000;
    });
    PixBlk16 s3;
    below.accumulateCoverage(layer, s3);
    EXPECT_EQ(below.getPix(0, 2), 0x8000);  // layer pair 0 leaves below
    EXPECT_EQ(s3.getPix(0, 2), 0);
    EXPECT_EQ(below.getPix(2, 2), 0xFFFF);
    EXPECT_EQ(s3.getPix(2, 2), 0xFFFF);
    EXPECT_EQ(below.getPix(4, 0), 0x8000);  // below pair 0 takes the layer
    EXPECT_EQ(s3.getPix(4, 0), 0xFFFF);
    EXPECT_EQ(below.getPix(4, 1), 0xFFFF);  // below pair full: share gets the layer
    EXPECT_EQ(s3.getPix(4, 1), 0x8000);
    EXPECT_EQ(below.getPix(4, 2), 0xC000);
    EXPECT_EQ(s3.getPix(4, 2), 0xAAAA);
}

TEST(PixBlk16Threshold, CompactsOnlyWhenDirty) {
    PixBlk16 t = tile16([](int x, int) { return static_cast<uint16_t>(0x8000 + x); }, 1);
    t.threshold(0x8000);
    EXPECT_TRUE(t.isUniform(0xFFFF));
    EXPECT_EQ(t.dirty, 0);
    PixBlk16 clean = tile16([](int x, int) { return static_cast<uint16_t>(0x8000 + x); }, 0);
    clean.threshold(0x8000);
    EXPECT_TRUE(clean.hasBlock());
    PixBlk16 u(0x7FFF);
    u.threshold(0x8000);
    EXPECT_TRUE(u.isUniform(0));
}

TEST(PixBlk16Histogram, CountsUnderTheMask) {
    std::array<uint32_t, 256> bins{};
    EXPECT_EQ(PixBlk16(0x1234).addToHistogram(bins.data(), nullptr), 4096u);
    EXPECT_EQ(bins[0x12], 4096u);
    PixBlk16 mask = tile16([](int x, int) { return static_cast<uint16_t>(x < 16 ? 1 : 0); });
    bins.fill(0);
    EXPECT_EQ(PixBlk16(0x0100).addToHistogram(bins.data(), &mask), 1024u);
    EXPECT_EQ(bins[1], 1024u);
    PixBlk16 zero(0);
    EXPECT_EQ(filled16(5).addToHistogram(bins.data(), &zero), 0u);
    bins.fill(0);
    PixBlk16 ramp = tile16([](int x, int) { return static_cast<uint16_t>(x << 8); });
    EXPECT_EQ(ramp.addToHistogram(bins.data(), &mask), 1024u);
    EXPECT_EQ(bins[15], 64u);
    EXPECT_EQ(bins[16], 0u);
}

// Every vector kernel against the plain one on random blocks rich in 0 and 0xFFFF pairs.
TEST(TileKernels16, VectorFormIsBitIdenticalToPlain) {
    const TileKernels16* vec = vectorTileKernels16();
    if (!vec) GTEST_SKIP() << "no vector kernels in this build";
    const TileKernels16& plain = plainTileKernels16();
    SampleSource src(12345);
    for (int round = 0; round < 300; ++round) {
        PixBlk16 t = src.tile(), s = src.tile(), m = src.tile(), w1 = src.tile(), w2 = src.tile();
        // Weight tiles made mostly of pair-rule groups, so the vector mix path runs too.
        if (round % 3 == 0) {
            for (int k = 0; k < kTileSamples; k += 2) {
                const uint32_t r = src.next() % 6;
                uint16_t* p1 = w1.data + k;
                uint16_t* p2 = w2.data + k;
                if (r == 0) p2[0] = p1[0], p2[1] = p1[1];
                if (r == 1) p1[0] = p1[1] = 0;
                if (r == 2) p2[0] = p2[1] = 0;
                if (r == 3) p1[0] = p1[1] = 0xFFFF;
                if (r >= 4) p2[0] = p2[1] = 0xFFFF;
            }
        }
        const uint16_t level = src.sample(), v = src.sample();
        alignas(32) uint16_t p[kTileSamples], q[kTileSamples];
        auto check = [&](const char* what) {
            for (int i = 0; i < kTileSamples; ++i)
                ASSERT_EQ(p[i], q[i]) << what << " round " << round << " sample " << i;
        };
        std::copy_n(t.data, kTileSamples, p);
        std::copy_n(t.data, kTileSamples, q);
        plain.scalePairs(p, level);
        vec->scalePairs(q, level);
        check("scale");
        std::copy_n(t.data, kTileSamples, p);
        std::copy_n(t.data, kTileSamples, q);
        plain.multiplyPairs(p, s.data);
        vec->multiplyPairs(q, s.data);
        check("multiply");
        std::copy_n(t.data, kTileSamples, p);
        std::copy_n(t.data, kTileSamples, q);
        plain.lerpMasked(p, s.data, v, m.data);
        vec->lerpMasked(q, s.data, v, m.data);
        check("lerpMasked");
        std::copy_n(t.data, kTileSamples, p);
        std::copy_n(t.data, kTileSamples, q);
        plain.lerpMasked(p, nullptr, v, m.data);
        vec->lerpMasked(q, nullptr, v, m.data);
        check("lerpMasked value");
        std::copy_n(t.data, kTileSamples, p);
        std::copy_n(t.data, kTileSamples, q);
        plain.lerpLevel(p, s.data, v, level);
        vec->lerpLevel(q, s.data, v, level);
        check("lerpLevel");
        plain.compositeRows(p, t.data, s.data, m.data, w1.data, w2.data);
        vec->compositeRows(q, t.data, s.data, m.data, w1.data, w2.data);
        check("composite");
    }
}

}  // namespace
}  // namespace JQ
