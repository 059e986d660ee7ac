// Arithmetic on 16-bit tiles: the sample formulas, the aligned-pair shortcuts and the uniform
// shortcuts.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

#include "engine/bitmap/support/tile_test_util.h"
#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/tile_arith.h"
#include "engine/bitmap/tiles/tile_kernels16.h"

namespace JQ {
namespace {

using testutil::filled16;
using testutil::SampleSource;
using testutil::tile16;

// Expected values worked out by hand from the formulas: mul16 = g + (g >> 15) with
// g = (a * b) >> 16; ratio16 from the reciprocal R(j) = floor(0xFFFF0000 / j) - 65536 at and
// above 0x8000; screen = 0xFFFF - mul16(0xFFFF - a, 0xFFFF - b).
struct BinaryCase {
    // The operands are 32 bits wide, as in the functions under test, while the result is one
    // 16-bit sample.
    uint16_t (*fn)(uint32_t, uint32_t);
    uint32_t a, b;
    uint16_t want;
    const char* why;
};

// The screen row can be followed by hand: both complements of 0x8000 are 0x7FFF, their product
// shifts down to 0x3FFF without a carry, and 0xFFFF - 0x3FFF = 0xC000.
TEST(TileArith, Primitives) {
    const BinaryCase cases[] = {
        {mul16, 0xFFFF, 0xFFFF, 0xFFFF, "mul16: g = 0xFFFE, the carry makes it full"},
        {mul16, 0xFFFF, 0x8000, 0x7FFF, "mul16: g = 0x7FFF, no carry"},
        {mul16, 0, 0xFFFF, 0, "mul16: zero times anything"},
        {mul16, 0x8000, 0x8000, 0x4000, "mul16: a quarter"},
        {ratio16, 100, 0x8000, 199, "ratio16: R(0x8000) = 0xFFFE, 100 + 99"},
        {ratio16, 100, 0x7FFF, 200,
         "ratio16: below 0x8000 the division floor(100 * 65535 / 32767)"},
        {ratio16, 0x8000, 0xC000, 0xAAAA, "ratio16: R(0xC000) = 0x5554, 0x8000 + 0x2AAA"},
        {ratio16, 5, 5, 0xFFFF, "ratio16: a >= b is full"},
        {ratio16, 0, 0, 0xFFFF, "ratio16: a >= b also for b = 0"},
        {screen16, 0, 0, 0, "screen: nothing over nothing"},
        {screen16, 0x8000, 0x8000, 0xC000, "screen: half over half"},
        {screen16, 0x1234, 0xFFFF, 0xFFFF, "screen: full over anything"},
    };
    for (const BinaryCase& c : cases) EXPECT_EQ(c.fn(c.a, c.b), c.want) << c.why;
}

// lerp16(d, s, w) = d + (((s - d) * (w + (w >> 15))) >> 16), the shift flooring a negative
// product.
TEST(TileArith, Lerp) {
    // The operands are unsigned, but s may lie below d, so the rows cover mixes in both
    // directions.
    struct Case {
        uint32_t d, s, w;
        uint16_t want;
        const char* why;
    };
    // Flooring shows in the row from 1000 to 0: 1000 * 0x8001 / 65536 is a little over 500, so the
    // negative step becomes -501 and the result 499, not 500.
    const Case cases[] = {
        {0, 0xFFFF, 0xFFFF, 0xFFFF, "full weight reaches the source"},
        {0xFFFF, 0, 0xFFFF, 0, "full weight reaches the source downwards"},
        {1234, 0xFFFF, 0, 1234, "zero weight keeps d"},
        {0, 0xFFFF, 0x8000, 0x8000, "0xFFFF * 0x8001 >> 16"},
        {1000, 0, 0x8000, 499, "-1000 * 0x8001 >> 16 floors to -501"},
        {1, 0, 0x8000, 0, "the shift floors a negative product"},
        {1000, 3000, 0x7FFF, 1999, "2000 * 0x7FFF >> 16 = 999"},
    };
    for (const Case& c : cases) EXPECT_EQ(lerp16(c.d, c.s, c.w), c.want) << c.why;
}

// Operations on a uniform tile with a level, or with another uniform tile: the result stays
// uniform, without a block.
template <void (PixBlk16::*op)(uint16_t)>
void level(PixBlk16& t, uint16_t v) {
    (t.*op)(v);
}
// Adapts an operation that takes a tile to the signature of the table, by wrapping the value in a
// uniform tile without a block. The member pointer is a template argument, so each instance is a
// plain function that fits UniformCase::fn.
template <void (PixBlk16::*op)(const PixBlk16&)>
void uniform(PixBlk16& t, uint16_t v) {
    (t.*op)(PixBlk16(v));
}
// add has a second argument that picks wrapping, so it does not fit the template above and needs
// an adapter for each choice.
void addClamped(PixBlk16& t, uint16_t v) {
    t.add(PixBlk16(v), false);
}
void addWrapped(PixBlk16& t, uint16_t v) {
    t.add(PixBlk16(v), true);
}

// One row: fn runs on a uniform tile of value a with b as its operand, and the tile must end up
// uniform at want.
struct UniformCase {
    void (*fn)(PixBlk16&, uint16_t);
    uint16_t a, b;  // this tile's value, the level or the other tile's value
    uint16_t want;
    const char* why;
};

// The two add rows differ just in the wrap argument: 0xFFF0 + 0x20 = 0x10010, which gives 0xFFFF
// when clamped and 0x10 when wrapped.
TEST(PixBlk16Uniform, LevelsAndUniformOthersKeepTheTileUniform) {
    const UniformCase cases[] = {
        {level<&PixBlk16::scale>, 0xFFFF, 0x1234, 0x1234, "scale: full takes the level"},
        {level<&PixBlk16::scale>, 0x8000, 0x8000, 0x4000, "scale: mul16 of the value"},
        {level<&PixBlk16::scale>, 1234, 0, 0, "scale by 0"},
        {level<&PixBlk16::scale>, 1234, 0xFFFF, 1234, "scale by full changes nothing"},
        {uniform<&PixBlk16::multiply>, 0x8000, 0x8000, 0x4000, "multiply: as scale"},
        {uniform<&PixBlk16::multiply>, 0x1234, 0, 0, "multiply by 0"},
        {level<&PixBlk16::divideByLevel>, 100, 0, 0xFFFF, "divide by level 0 gives full"},
        {level<&PixBlk16::divideByLevel>, 100, 0x8000, 199, "divide: ratio16 through the table"},
        {level<&PixBlk16::divideByLevel>, 100, 0x7FFF, 200, "divide: ratio16 by division"},
        {uniform<&PixBlk16::divide>, 100, 0x8000, 199, "divide by a uniform tile: as by its level"},
        {level<&PixBlk16::screenLevel>, 0x8000, 0x8000, 0xC000, "screen: half over half"},
        {level<&PixBlk16::screenLevel>, 0x1234, 0, 0x1234, "screen with 0 changes nothing"},
        {level<&PixBlk16::screenLevel>, 0x1234, 0xFFFF, 0xFFFF, "screen with full"},
        {uniform<&PixBlk16::screen>, 0x8000, 0x8000, 0xC000, "screen with a uniform tile"},
        {level<&PixBlk16::threshold>, 0x7FFF, 0x8000, 0, "threshold: below the level"},
        {level<&PixBlk16::threshold>, 0x8000, 0x8000, 0xFFFF, "threshold: at the level"},
        {level<&PixBlk16::limitTo>, 900, 400, 400, "limit: clamped"},
        {level<&PixBlk16::limitTo>, 300, 400, 300, "limit: below stays"},
        {uniform<&PixBlk16::unionWith>, 10, 20, 20, "union: the maximum"},
        {uniform<&PixBlk16::unionWith>, 20, 10, 20, "union: the maximum either way"},
        {uniform<&PixBlk16::intersect>, 0x8000, 0x8000, 0x4000, "intersect: a product"},
        {uniform<&PixBlk16::intersect>, 0x8000, 0xFFFF, 0x8000,
         "intersect with full changes nothing"},
        {addClamped, 0xFFF0, 0x20, 0xFFFF, "add: the sum saturates"},
        {addWrapped, 0xFFF0, 0x20, 0x10, "add with wrap: modulo 65536"},
    };
    for (const UniformCase& c : cases) {
        // The operations work in place, so every row gets a new tile.
        PixBlk16 t(c.a);
        c.fn(t, c.b);
        EXPECT_TRUE(t.isUniform(c.want)) << c.why << ": got " << t.value;
    }
}

// The product alone would miss the level: mul16(0xFFFF, 0x8000) is 0x7FFF. A full sample therefore
// has to be replaced by the level instead of multiplied.
TEST(PixBlk16Scale, FullSampleTakesTheLevelExactly) {
    PixBlk16 t = filled16(0xFFFF);
    t.scale(0x8000);
    EXPECT_EQ(t.getPix(0, 0), 0x8000);
    EXPECT_EQ(t.getPix(63, 63), 0x8000);
    // The helper built the tile with dirty 0, so this 1 comes from scale, which rewrote the
    // samples.
    EXPECT_EQ(t.dirty, 1);
    // Sample 0 is full beside a 7, so its aligned pair is not full as a whole and a rule for full
    // pairs alone would not catch it.
    PixBlk16 u = tile16([](int x, int) { return static_cast<uint16_t>(x == 0 ? 0xFFFF : 7); });
    u.scale(0x8000);
    // Whatever its pair neighbour: a tile read off the grid pairs its samples differently.
    EXPECT_EQ(u.getPix(0, 0), 0x8000);
    // Sample 2 sits in a pair of ordinary values and takes the product: 7 * 0x8000 >> 16 = 3.
    EXPECT_EQ(u.getPix(2, 0), mul16(7, 0x8000));
}

TEST(PixBlk16Scale, LevelsThatNeedNoSamples) {
    PixBlk16 t = filled16(1234);
    // Comparing the block pointer, not just the samples, shows that scaling by full neither
    // replaces the block nor marks the tile dirty.
    uint16_t* before = t.data;
    t.scale(0xFFFF);
    EXPECT_EQ(t.data, before);
    EXPECT_EQ(t.dirty, 0);
    // Scaling by 0 needs no pass over the samples: the tile becomes a uniform 0.
    t.scale(0);
    EXPECT_TRUE(t.isUniform(0));
}

// The other tile varies by column and this one by row, so one multiply brings every kind of pair
// in one tile against every kind in the other, and getPix(x, y) picks a combination.
TEST(PixBlk16Multiply, PairRulesAndUniformShortcuts) {
    // The pattern repeats every eight columns: columns 0 and 1 are 0, 2 and 3 are full, 4 to 7 are
    // 0x8000.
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
    // Row 0 is full, row 1 is 0, and the rows from 2 on hold 0x4000.
    PixBlk16 t = tile16([](int, int y) -> uint16_t {
        return y == 0 ? 0xFFFF : y == 1 ? 0 : 0x4000;
    });
    t.multiply(other);
    EXPECT_EQ(t.getPix(0, 2), 0);       // other pair (0, 0)
    EXPECT_EQ(t.getPix(2, 2), 0x4000);  // other pair full: left alone
    // The pair rule matters here, as the product of 0xFFFF and 0x8000 would be 0x7FFF.
    EXPECT_EQ(t.getPix(4, 0), 0x8000);  // this pair full takes other's pair
    EXPECT_EQ(t.getPix(4, 1), 0);       // this pair zero stays
    EXPECT_EQ(t.getPix(4, 2), mul16(0x8000, 0x4000));

    // A uniform full tile is neutral in a product, so it takes over the other's block by sharing
    // it, and the share count rises to 2.
    PixBlk16 whole(0xFFFF);
    whole.multiply(other);
    EXPECT_EQ(whole.data, other.data);  // both share one block
    EXPECT_EQ(other.shareCount(), 2);

    // A uniform tile between 0 and full needs samples of its own here. The full pair at column 2
    // must give back 0x4000, while mul16(0x4000, 0xFFFF) alone would give 0x3FFF.
    PixBlk16 u(0x4000);
    u.multiply(other);
    EXPECT_EQ(u.getPix(0, 0), 0);
    EXPECT_EQ(u.getPix(2, 0), 0x4000);
    EXPECT_EQ(u.getPix(4, 0), mul16(0x8000, 0x4000));
    EXPECT_EQ(u.dirty, 1);

    // Zero times anything is zero, so no block is made even though the other tile has one.
    PixBlk16 zero(0);
    zero.multiply(other);
    EXPECT_FALSE(zero.hasBlock());
}

TEST(PixBlk16Divide, LevelsAndTiles) {
    PixBlk16 t = filled16(100);
    t.divideByLevel(0);
    EXPECT_TRUE(t.isUniform(0xFFFF));  // the block goes too
    PixBlk16 u = filled16(100);
    u.divideByLevel(0x8000);
    EXPECT_EQ(u.getPix(5, 5), 199);
    // Column 0 divides by zero; the other columns use 0x7FFF, the highest divisor below the range
    // of the reciprocal table.
    PixBlk16 other = tile16([](int x, int) { return static_cast<uint16_t>(x == 0 ? 0 : 0x7FFF); });
    // A uniform 0 stays 0 as a whole, also in column 0 where the other tile is 0, although
    // ratio16(0, 0) by itself gives 0xFFFF.
    PixBlk16 zero(0);
    zero.divide(other);
    EXPECT_TRUE(zero.isUniform(0));
    // A uniform tile divided by a block gets samples: 100 / 0 gives full and floor(100 * 65535 /
    // 32767) gives 200.
    PixBlk16 v(100);
    v.divide(other);
    EXPECT_EQ(v.getPix(0, 0), 0xFFFF);  // 100 / 0
    EXPECT_EQ(v.getPix(1, 0), 200);
}

TEST(PixBlk16Screen, PairRules) {
    // Three kinds of pair side by side: zeros in columns 0 and 1, full in 2 and 3, and 0x8000 in
    // the rest.
    PixBlk16 t = tile16([](int x, int) -> uint16_t { return x < 2 ? 0 : x < 4 ? 0xFFFF : 0x8000; });
    t.screenLevel(0x8000);
    // The pair rule is visible in the value: screen16(0, 0x8000) would give 0x8001, because
    // mul16(0xFFFF, 0x7FFF) is 0x7FFE.
    EXPECT_EQ(t.getPix(0, 0), 0x8000);  // pair of zeros takes the level
    EXPECT_EQ(t.getPix(2, 0), 0xFFFF);
    EXPECT_EQ(t.getPix(4, 0), 0xC000);
    PixBlk16 u(0);
    PixBlk16 s = filled16(0x1111);
    u.screen(s);
    EXPECT_EQ(u.data, s.data);  // a uniform 0 takes the other's content
    // Screening with full gives full whatever the samples were, so the block is dropped and dirty
    // stays 0.
    PixBlk16 f = filled16(0x1111);
    f.screen(PixBlk16(0xFFFF));
    EXPECT_TRUE(f.isUniform(0xFFFF));
    EXPECT_EQ(f.dirty, 0);
}

// The tile under test is also the first input of composite, so the weight rules are checked while
// the result goes over its own source.
TEST(PixBlk16Composite, WeightsPickTheSides) {
    SampleSource src(7);
    const PixBlk16 a = src.tile(), b = src.tile(), c = src.tile();
    // Names the expected source of a sample; BTowardC is the case with a real mix.
    enum class Takes { A, B, C, BTowardC };
    struct Case {
        uint16_t w1, w2;
        Takes takes;
        const char* why;
    };
    // In the last row ratio16(0x4000, 0x8000) uses the reciprocal 0xFFFE: 0x4000 + (0x4000 *
    // 0xFFFE >> 16) = 0x4000 + 0x3FFF = 0x7FFF, the mixing weight expected below.
    const Case cases[] = {
        {0x3000, 0x3000, Takes::C, "equal weights take the blend"},
        {0, 0x1234, Takes::B, "no weight on A takes B"},
        {0x1234, 0, Takes::A, "no weight on B takes A"},
        {0x4000, 0x8000, Takes::BTowardC, "the heavier B moves toward C by w1 / w2"},
    };
    for (const Case& r : cases) {
        // Weights held as blocks so the per-sample path runs.
        const PixBlk16 w1 = filled16(r.w1), w2 = filled16(r.w2);
        // Starts as a copy of a. The write must not reach a itself, which is read below as the
        // reference.
        PixBlk16 out(a);
        out.composite(out, b, c, w1, w2);
        // A step of 97 is one row and 33 columns, so the checks move across the columns and
        // alternate between the first and second sample of a pair.
        for (int i = 0; i < kTileSamples; i += 97) {
            const int x = i % 64, y = i / 64;
            uint16_t want = 0;
            switch (r.takes) {
                case Takes::A:
                    want = a.getPix(x, y);
                    break;
                case Takes::B:
                    want = b.getPix(x, y);
                    break;
                case Takes::C:
                    want = c.getPix(x, y);
                    break;
                case Takes::BTowardC:
                    want = lerp16(b.getPix(x, y), c.getPix(x, y), 0x7FFF);  // ratio16 = 0x7FFF
                    break;
            }
            ASSERT_EQ(out.getPix(x, y), want) << r.why << " at " << i;
        }
        // The result is left marked as clean, so a later operation that compacts dirty tiles has
        // nothing to do for it.
        EXPECT_EQ(out.dirty, 0) << r.why;
    }
}

// Pair shortcuts may only give what the sample rule gives: equal weights take C, a zero
// below weight B, a zero layer weight A. Each row sets the weights of samples 0 and 1.
TEST(PixBlk16Composite, PairShortcutsAgreeWithTheSampleRule) {
    // Index 0 is the even sample of an aligned pair and index 1 the odd one; w1 weighs the tile
    // below (a) and w2 the layer (b).
    struct PairCase {
        uint16_t w1[2], w2[2];
        uint16_t want[2];
        const char* why;
    };
    // In the first row the layer pair is zero, but sample 0 has equal weights 0 and 0 and takes C
    // = 333, while sample 1 has 5 against 0 and takes A = 111. A shortcut that looked at the layer
    // pair alone would give 111 twice.
    const PairCase cases[] = {
        {{0, 5}, {0, 0}, {333, 111}, "below pair not zero, layer pair zero"},
        {{0, 0}, {0, 5}, {333, 222}, "below pair zero, one layer weight zero"},
        {{5, 0}, {0, 0}, {111, 333}, "layer pair zero, one below weight zero"},
        {{0, 0}, {0xFFFF, 0}, {222, 333}, "below pair zero beside a full and a zero"},
        {{0, 0}, {7, 9}, {222, 222}, "below pair zero, layer weights set"},
        {{7, 9}, {0, 0}, {111, 111}, "layer pair zero, below weights set"},
        {{4, 4}, {4, 4}, {333, 333}, "equal pairs"},
    };
    // Three distinct constants, so a wrong result shows which side was taken.
    const PixBlk16 a = filled16(111), b = filled16(222), c = filled16(333);
    for (const PairCase& r : cases) {
        // The rest of the tile repeats the pair, so every kernel path meets it.
        const PixBlk16 w1 = tile16([&](int x, int) { return r.w1[x & 1]; });
        const PixBlk16 w2 = tile16([&](int x, int) { return r.w2[x & 1]; });
        // The vector set is null where the build has none, and that entry is skipped. The kernels
        // are called directly, past the choice and the shortcuts made in the tile class.
        for (const TileKernels16* k : {&plainTileKernels16(), vectorTileKernels16()}) {
            if (!k) continue;
            std::vector<uint16_t> out(kTileSamples);
            k->compositeRows(out.data(), a.data, b.data, c.data, w1.data, w2.data);
            EXPECT_EQ(out[0], r.want[0]) << r.why << " (" << k->name << ")";
            EXPECT_EQ(out[1], r.want[1]) << r.why << " (" << k->name << ")";
            // The last index, 4095, is odd and so expects the second value; it checks that the
            // kernel reaches the end of the tile.
            EXPECT_EQ(out[kTileSamples - 1], r.want[1]) << r.why << " (" << k->name << ")";
        }
    }
}

// The same five values go through composite as uniform tiles, as colour blocks with uniform
// weights, and as weight blocks with uniform colours. The fully uniform result is the reference
// for the other two.
TEST(PixBlk16Composite, UniformAndBlockFormsAgree) {
    SampleSource src(99);
    for (int round = 0; round < 200; ++round) {
        // Values 0 to 2 are the colours and 3 and 4 the weights. A braced list is evaluated from
        // left to right, so the draws have a fixed order and a failing round can be repeated.
        const uint16_t v[5] = {src.sample(), src.sample(), src.sample(), src.sample(),
                               src.sample()};
        PixBlk16 u;
        u.composite(PixBlk16(v[0]), PixBlk16(v[1]), PixBlk16(v[2]), PixBlk16(v[3]), PixBlk16(v[4]));
        ASSERT_FALSE(u.hasBlock());
        // Colour tiles with blocks, uniform weights: the whole-tile mixes.
        PixBlk16 m;
        m.composite(filled16(v[0]), filled16(v[1]), filled16(v[2]), PixBlk16(v[3]), PixBlk16(v[4]));
        // One sample is enough, because the inputs are constant over the tile.
        ASSERT_EQ(m.getPix(17, 40), u.value) << round;
        // Weight tiles with blocks: the per-sample form.
        PixBlk16 s;
        s.composite(PixBlk16(v[0]), PixBlk16(v[1]), PixBlk16(v[2]), filled16(v[3]), filled16(v[4]));
        ASSERT_EQ(s.getPix(17, 40), u.value) << round;
        // Equal samples must be folded back into a uniform tile, even though the weights came with
        // blocks.
        ASSERT_FALSE(s.hasBlock());  // compacted
    }
}

// With a null source pointer the second argument is the source value for the whole tile; otherwise
// the samples come from the pointer.
TEST(PixBlk16CopyUnderMask, UniformMasks) {
    PixBlk16 t = filled16(1000, {.dirty = 1});
    t.copyUnderMask(nullptr, 50, PixBlk16(0));
    EXPECT_EQ(t.getPix(0, 0), 1000);
    // A zero mask must leave the tile as it was, including a dirty mark set earlier.
    EXPECT_EQ(t.dirty, 1);
    // A full mask toward a value replaces the whole content, so the block goes and the dirty mark
    // with it.
    t.copyUnderMask(nullptr, 50, PixBlk16(0xFFFF));
    EXPECT_TRUE(t.isUniform(50));
    EXPECT_EQ(t.dirty, 0);
    PixBlk16 src = tile16([](int x, int) { return static_cast<uint16_t>(x * 1000); });
    t.copyUnderMask(src.data, 0, PixBlk16(0xFFFF));
    // With a block of its own, later writes to t cannot change the source.
    EXPECT_NE(t.data, src.data);  // a copy, not a share
    EXPECT_EQ(t.getPix(63, 0), 63000);
    EXPECT_EQ(t.dirty, 1);
    // A uniform tile mixed toward a value by a uniform mask needs no samples: 1000 toward 0 at
    // 0x8000 gives 499 everywhere.
    PixBlk16 u(1000);
    u.copyUnderMask(nullptr, 0, PixBlk16(0x8000));
    EXPECT_TRUE(u.isUniform(lerp16(1000, 0, 0x8000)));
}

TEST(PixBlk16CopyUnderMask, MaskWithBlockMixesPerSample) {
    PixBlk16 mask = tile16([](int x, int) -> uint16_t {
        return x < 2 ? 0 : x < 4 ? 0xFFFF : 0x4000;
    });
    // The target starts uniform and must gain a block, since the mask now makes its samples
    // differ.
    PixBlk16 t(2000);
    PixBlk16 src = filled16(6000);
    t.copyUnderMask(src.data, src.value, mask);
    EXPECT_EQ(t.getPix(0, 0), 2000);
    EXPECT_EQ(t.getPix(2, 0), 6000);
    // A quarter of the way: 4000 * 0x4000 >> 16 = 1000, so the sample becomes 3000.
    EXPECT_EQ(t.getPix(4, 0), lerp16(2000, 6000, 0x4000));
    EXPECT_EQ(t.dirty, 1);
}

// A zero mask returns without touching block or mark; a full mask copies the samples but does not
// join the source's block.
TEST(PixBlk16MaskedMix, ZeroMaskLeavesBlockAndDirty) {
    PixBlk16 t = filled16(3, {.dirty = 1});
    uint16_t* before = t.data;
    t.maskedMix(filled16(9), PixBlk16(0));
    EXPECT_EQ(t.data, before);
    EXPECT_EQ(t.dirty, 1);
    PixBlk16 s = filled16(9);
    t.maskedMix(s, PixBlk16(0xFFFF));
    EXPECT_NE(t.data, s.data);
    EXPECT_EQ(t.getPix(1, 1), 9);
}

// The coverage below becomes below + layer - below * layer (screen); the share is
// ratio16(layer, new coverage).
TEST(PixBlk16Coverage, UniformLayers) {
    // belowHasBlock picks how the tile below is held, so a full layer is also tried against a tile
    // with samples, whose block must then go.
    struct Case {
        uint16_t below, layer;
        bool belowHasBlock;
        uint16_t wantBelow, wantShare;
        const char* why;
    };
    const Case cases[] = {
        {0, 0x4000, false, 0x4000, 0xFFFF, "over nothing the layer is all of it"},
        {0x8000, 0x8000, false, 0xC000, 0xAAAA, "half over half: 0x8000 of 0xC000"},
        {0x1234, 0xFFFF, true, 0xFFFF, 0xFFFF, "a full layer covers everything"},
    };
    for (const Case& c : cases) {
        PixBlk16 below = c.belowHasBlock ? filled16(c.below) : PixBlk16(c.below);
        PixBlk16 share;
        // Changes the coverage below in place and writes the layer's part of it into share.
        below.accumulateCoverage(PixBlk16(c.layer), share);
        EXPECT_TRUE(below.isUniform(c.wantBelow)) << c.why << ": below " << below.value;
        EXPECT_TRUE(share.isUniform(c.wantShare)) << c.why << ": share " << share.value;
    }
}

TEST(PixBlk16Coverage, EmptyLayerLeavesTheSamplesBelow) {
    // The share starts at 77, so the 0 expected below has to be written by the call and cannot be
    // left over.
    PixBlk16 below = filled16(0x1234), share(77);
    below.accumulateCoverage(PixBlk16(0), share);
    EXPECT_TRUE(share.isUniform(0));
    EXPECT_EQ(below.getPix(0, 0), 0x1234);
    EXPECT_TRUE(below.hasBlock());
}

TEST(PixBlk16Coverage, LayerWithSamples) {
    // The layer has empty, full and half pairs in columns 0, 2 and 4, the columns read below.
    PixBlk16 layer = tile16([](int x, int) -> uint16_t {
        return x < 2 ? 0 : x < 4 ? 0xFFFF : 0x8000;
    });
    // Full coverage cannot grow, so below stays uniform. The share is layer / full, which is the
    // layer itself, and so its block is shared instead of computed.
    PixBlk16 fullBelow(0xFFFF), s1;
    fullBelow.accumulateCoverage(layer, s1);
    EXPECT_TRUE(fullBelow.isUniform(0xFFFF));
    EXPECT_EQ(s1.data, layer.data);

    // Over an empty tile the new coverage is the layer, again by sharing the block. The share is
    // full where the layer has something and 0 where it has nothing; ratio16(0, 0) would give
    // 0xFFFF there, so the zero pair needs its own rule.
    PixBlk16 empty(0), s2;
    empty.accumulateCoverage(layer, s2);
    EXPECT_EQ(empty.data, layer.data);
    EXPECT_EQ(s2.getPix(0, 0), 0);
    EXPECT_EQ(s2.getPix(4, 0), 0xFFFF);

    // The rows hold below at 0, full and half, crossing the columns of the layer, so getPix(x, y)
    // picks one combination of the two.
    PixBlk16 below = tile16([](int, int y) -> uint16_t {
        return y == 0 ? 0 : y == 1 ? 0xFFFF : 0x8000;
    });
    PixBlk16 s3;
    below.accumulateCoverage(layer, s3);
    EXPECT_EQ(below.getPix(0, 2), 0x8000);  // layer pair 0 leaves below
    EXPECT_EQ(s3.getPix(0, 2), 0);
    EXPECT_EQ(below.getPix(2, 2), 0xFFFF);
    EXPECT_EQ(s3.getPix(2, 2), 0xFFFF);
    // Taking the layer's pair keeps 0x8000 exact, where screen16(0, 0x8000) would give 0x8001.
    EXPECT_EQ(below.getPix(4, 0), 0x8000);  // below pair 0 takes the layer
    EXPECT_EQ(s3.getPix(4, 0), 0xFFFF);
    EXPECT_EQ(below.getPix(4, 1), 0xFFFF);  // below pair full: share gets the layer
    EXPECT_EQ(s3.getPix(4, 1), 0x8000);
    // Neither pair is 0 or full, so the formulas run: 0x8000 over 0x8000 covers 0xC000, and the
    // layer's share of that is ratio16(0x8000, 0xC000) = 0xAAAA.
    EXPECT_EQ(below.getPix(4, 2), 0xC000);
    EXPECT_EQ(s3.getPix(4, 2), 0xAAAA);
}

TEST(PixBlk16Threshold, CompactsOnlyWhenDirty) {
    // The samples run from 0x8000 to 0x803F, none below the level, so all of them become full and
    // the tile could be held as one value.
    PixBlk16 t = tile16([](int x, int) { return static_cast<uint16_t>(0x8000 + x); }, {.dirty = 1});
    t.threshold(0x8000);
    EXPECT_TRUE(t.isUniform(0xFFFF));
    EXPECT_EQ(t.dirty, 0);
    PixBlk16 clean = tile16([](int x, int) { return static_cast<uint16_t>(0x8000 + x); });
    clean.threshold(0x8000);
    // The samples are equal here too, but with dirty 0 no compaction is tried and the block stays.
    EXPECT_TRUE(clean.hasBlock());
}

// The bin is the high byte of the sample, so 0x1234 counts in bin 0x12. The return value is the
// number of samples counted, 4096 for a whole tile without a mask.
TEST(PixBlk16Histogram, CountsUnderTheMask) {
    std::array<uint32_t, 256> bins{};
    EXPECT_EQ(PixBlk16(0x1234).addToHistogram(bins.data(), nullptr), 4096u);
    EXPECT_EQ(bins[0x12], 4096u);
    // A mask sample of 1 counts its pixel fully: the mask selects by being non-zero and does not
    // weigh. Sixteen columns of 64 rows make 1024.
    PixBlk16 mask = tile16([](int x, int) { return static_cast<uint16_t>(x < 16 ? 1 : 0); });
    // Counts are added to what the bins hold, so they are cleared before the next check.
    bins.fill(0);
    EXPECT_EQ(PixBlk16(0x0100).addToHistogram(bins.data(), &mask), 1024u);
    EXPECT_EQ(bins[1], 1024u);
    PixBlk16 zero(0);
    EXPECT_EQ(filled16(5).addToHistogram(bins.data(), &zero), 0u);
    bins.fill(0);
    // Column x has the high byte x, so under the mask bins 0 to 15 get 64 counts each and bin 16
    // gets none.
    PixBlk16 ramp = tile16([](int x, int) { return static_cast<uint16_t>(x << 8); });
    EXPECT_EQ(ramp.addToHistogram(bins.data(), &mask), 1024u);
    EXPECT_EQ(bins[15], 64u);
    EXPECT_EQ(bins[16], 0u);
}

// Every vector kernel against the plain one on random blocks rich in 0 and 0xFFFF pairs.
TEST(TileKernels16, VectorFormIsBitIdenticalToPlain) {
    // Without a vector set there is nothing to compare, and the test is reported as skipped
    // instead of passed.
    const TileKernels16* vec = vectorTileKernels16();
    if (!vec) GTEST_SKIP() << "no vector kernels in this build";
    const TileKernels16& plain = plainTileKernels16();
    SampleSource src(12345);
    for (int round = 0; round < 300; ++round) {
        PixBlk16 t = src.tile(), s = src.tile(), m = src.tile(), w1 = src.tile(), w2 = src.tile();
        // Weight tiles made mostly of pair-rule groups, so the vector mix path runs too.
        if (round % 3 == 0) {
            // Rewrites the weights pair by pair: 0 makes both tiles equal, 1 and 2 clear one side,
            // 3 fills w1, and 4 and 5 fill w2. A full w2 over a smaller, non-zero w1 leads to the
            // ratio mix, which gets two of the six choices.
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
        // Each kernel runs over the same start samples; the plain result is the reference.
        struct Case {
            const char* name;
            // Gets the kernel set to use and the destination, which holds the start samples on
            // entry and the result on return.
            std::function<void(const TileKernels16&, uint16_t*)> run;
        };
        // The sources are captured by reference from this round. A null source pointer makes v the
        // source for every sample, which is why lerpMasked appears twice.
        const Case cases[] = {
            {"scale", [&](const TileKernels16& k, uint16_t* d) { k.scalePairs(d, level); }},
            {"multiply", [&](const TileKernels16& k, uint16_t* d) { k.multiplyPairs(d, s.data); }},
            {"lerpMasked", [&](const TileKernels16& k,
                               uint16_t* d) { k.lerpMasked(d, s.data, v, m.data, kTileSamples); }},
            {"lerpMasked value",
             [&](const TileKernels16& k, uint16_t* d) {
                 k.lerpMasked(d, nullptr, v, m.data, kTileSamples);
             }},
            {"lerpLevel", [&](const TileKernels16& k,
                              uint16_t* d) { k.lerpLevel(d, s.data, v, level, kTileSamples); }},
            {"composite",
             [&](const TileKernels16& k, uint16_t* d) {
                 k.compositeRows(d, t.data, s.data, m.data, w1.data, w2.data);
             }},
        };
        // One buffer for each kernel set; both are filled again from t before every case, so no
        // case sees the result of the one before.
        alignas(32) uint16_t p[kTileSamples], q[kTileSamples];
        for (const Case& c : cases) {
            std::copy_n(t.data, kTileSamples, p);
            std::copy_n(t.data, kTileSamples, q);
            c.run(plain, p);
            c.run(*vec, q);
            // Compares exact values without a tolerance, since both sets have to round alike; the
            // message gives the round and sample at which they part.
            for (int i = 0; i < kTileSamples; ++i)
                ASSERT_EQ(p[i], q[i]) << c.name << " round " << round << " sample " << i;
        }
    }
}

}  // namespace
}  // namespace JQ
