/*
 * Holds the one-channel blend to hand-worked values and to the plain arithmetic in blendref. Each
 * mode from 2 to 10 runs on uniform tiles, which carry a single value, and on tiles with a sample
 * block, because the two forms store their results differently. Further tests cover block sharing
 * between the out tile and its operands, the plain copy of mode 1, and codes that must leave the
 * out tile as it was. The out tile is passed in already filled, so leftovers from before the call
 * would show.
 */
#include "engine/tree/blend/blend_channel_tile.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/bitmap/support/tile_test_util.h"
#include "engine/tree/blend/blend_reference.h"

namespace {

using JQ::blendChannelTile;
using JQ::kTileSamples;
using JQ::PixBlk16;
using JQ::testutil::SampleSource;

// Samples run from 0 to 65535, with 65535 as full. Mode 3 on 40000 and 0 multiplies 40000 by the
// complement 65535: the shifted product is 39999, and the correction for values from 32768 up
// brings it back to 40000.
struct ValueCase {
    int mode;
    uint16_t lower, upper, want;
    const char* why;
};

// Values the mode definitions give directly.
const ValueCase kValueCases[] = {
    {2, 65535, 65535, 65535, "multiply of full by full stays full"},
    {2, 32768, 65535, 32767, "t = 32767 gets no correction below 32768"},
    {2, 1000, 0, 0, "multiply by 0"},
    {3, 40000, 65535, 0, "lower times the complement of full"},
    {3, 40000, 0, 40000, "lower times full"},
    {4, 0, 0, 0, "screen of black by black"},
    {4, 20000, 65535, 65535, "screen by white"},
    {5, 4096, 4097, 4097, "lighten takes the larger"},
    {6, 4096, 4097, 4096, "darken takes the smaller"},
    {7, 40000, 40000, 65535, "add stops at 65535"},
    {7, 1000, 2000, 3000, "add"},
    {8, 20000, 50000, 0, "subtract below zero gives 0"},
    {8, 50000, 20000, 30000, "subtract"},
    {8, 20000, 20000, 0, "subtract of equal values"},
    {9, 0, 54321, 0, "overlay on black is the product"},
    {9, 65535, 12345, 65535, "overlay on white is the screen"},
    {10, 65535, 65535, 61439, "15/16 of the product"},
    {10, 32768, 65535, 30719, "15/16 of 32767, truncated"},
};

TEST(BlendChannelTile, UniformOperandsGiveTheModesValue) {
    for (const ValueCase& c : kValueCases) {
        PixBlk16 out(c.lower);
        blendChannelTile(out, PixBlk16(c.lower), PixBlk16(c.upper), c.mode);
        // Two uniform operands must give a uniform result with no block, so the answer is read
        // from value.
        EXPECT_FALSE(out.hasBlock()) << c.why;
        EXPECT_EQ(out.value, c.want) << "mode " << c.mode << ": " << c.why;
    }
}

TEST(BlendChannelTile, SamplesGiveTheModesValue) {
    for (const ValueCase& c : kValueCases) {
        PixBlk16 out = JQ::testutil::filled16(c.lower);
        blendChannelTile(out, JQ::testutil::filled16(c.lower), JQ::testutil::filled16(c.upper),
                         c.mode);
        // The channel blend keeps its block even when all samples come out equal. The assertion
        // also guards the reads of data that follow.
        ASSERT_TRUE(out.hasBlock()) << c.why;
        EXPECT_EQ(out.data[0], c.want) << "mode " << c.mode << ": " << c.why;
        // Checking the last sample as well as the first catches a loop that stops early.
        EXPECT_EQ(out.data[kTileSamples - 1], c.want) << c.why;
    }
}

// Random pairs of values cover every mode's uniform form against the reference.
TEST(BlendChannelTile, EveryModeUniformMatchesReference) {
    SampleSource src(7);
    // Mode 1 is left out because it copies the upper tile instead of computing; it has its own
    // test below.
    for (int mode = 2; mode <= 10; ++mode) {
        for (int k = 0; k < 2000; ++k) {
            const uint16_t l = src.sample(), u = src.sample();
            // The out tile starts with a block and its dirty mark set, so the checks below prove
            // that a uniform result drops both.
            PixBlk16 out = JQ::testutil::filled16(1, {.dirty = 1});
            blendChannelTile(out, PixBlk16(l), PixBlk16(u), mode);
            ASSERT_FALSE(out.hasBlock());
            ASSERT_EQ(out.dirty, 0);
            ASSERT_EQ(out.value, blendref::channel(mode, l, u))
                << "mode " << mode << " l " << l << " u " << u;
        }
    }
}

// Each mode over random tiles, and with one operand uniform (0, 65535 or another value),
// against the reference sample by sample.
TEST(BlendChannelTile, EveryModeSamplesMatchReference) {
    SampleSource src(11);
    for (int mode = 2; mode <= 10; ++mode) {
        const PixBlk16 randomLower = src.tile();
        const PixBlk16 randomUpper = src.tile();
        const struct {
            PixBlk16 lower, upper;
            std::string what;
        } operands[] = {
            {randomLower, randomUpper, "both samples"},
            {PixBlk16(0), randomUpper, "lower uniform 0"},
            {PixBlk16(0xFFFF), randomUpper, "lower uniform 65535"},
            {randomLower, PixBlk16(0x1234), "upper uniform 0x1234"},
            {randomLower, PixBlk16(0xFFFF), "upper uniform 65535"},
        };
        for (const auto& o : operands) {
            // Where lower has a block, out starts out sharing it, so the blend must give out a
            // block of its own before writing.
            PixBlk16 out = o.lower;
            blendChannelTile(out, o.lower, o.upper, mode);
            ASSERT_TRUE(out.hasBlock()) << o.what;
            // A result with samples is marked dirty, where a uniform one is marked 0.
            EXPECT_EQ(out.dirty, 1);
            for (int i = 0; i < kTileSamples; ++i) {
                // getPix answers for uniform tiles too, so one loop serves every operand pair.
                // Sample 130 is column 2 of row 2.
                const uint16_t l = o.lower.getPix(i % 64, i / 64);
                const uint16_t u = o.upper.getPix(i % 64, i / 64);
                ASSERT_EQ(out.data[i], blendref::channel(mode, l, u))
                    << "mode " << mode << ", " << o.what << ", sample " << i;
            }
        }
    }
}

TEST(BlendChannelTile, OperandsKeepTheirSamplesWhenOutSharesOrIsTheLowerTile) {
    SampleSource src(3);
    const PixBlk16 lower = src.tile();
    const PixBlk16 upper = src.tile();
    // Copied sample by sample on purpose: a plain tile copy would share lower's block and change
    // along with it, hiding the very write this test looks for.
    const PixBlk16 before = JQ::testutil::tile16([&](int x, int y) { return lower.getPix(x, y); });

    PixBlk16 shared = lower;  // shares lower's block
    blendChannelTile(shared, lower, upper, 2);
    PixBlk16 inPlace = JQ::testutil::tile16([&](int x, int y) { return lower.getPix(x, y); });
    // Here out and lower are the same object with an unshared block, so each sample must be read
    // before it is overwritten.
    blendChannelTile(inPlace, inPlace, upper, 2);

    for (int i = 0; i < kTileSamples; ++i) {
        ASSERT_EQ(lower.data[i], before.data[i]) << "the shared lower block was written";
        // The expected value comes from before, since the in-place tile no longer holds its
        // operand.
        const auto want = blendref::channel(2, before.data[i], upper.data[i]);
        ASSERT_EQ(shared.data[i], want);
        ASSERT_EQ(inPlace.data[i], want);
    }
}

TEST(BlendChannelTile, NormalCopiesTheUpperTileAndSharesItsBlock) {
    PixBlk16 upper = JQ::testutil::filled16(500, {.dirty = 1});
    PixBlk16 out(9);
    blendChannelTile(out, PixBlk16(9), upper, 1);
    EXPECT_EQ(out.data, upper.data);
    EXPECT_EQ(out.dirty, 1);
    // Two owners, upper and out: the copy took a reference to the block instead of duplicating the
    // samples.
    EXPECT_EQ(upper.shareCount(), 2);

    // With a uniform upper tile the out tile lets go of the shared block and becomes uniform
    // itself.
    blendChannelTile(out, PixBlk16(9), PixBlk16(77), 1);
    EXPECT_TRUE(out.isUniform(77));
}

TEST(BlendChannelTile, ModeZeroAndUnknownCodesLeaveTheOutTile) {
    // 1024 is a mode of the three-channel blend, so here it counts as unknown. The value 300
    // differs from both operands, so a copy of either would be noticed. blendref::channel is no
    // use here, as it returns the lower value for such codes.
    for (int mode : {0, 11, 1023, 1024, -1}) {
        PixBlk16 out(300);
        blendChannelTile(out, PixBlk16(100), PixBlk16(200), mode);
        EXPECT_TRUE(out.isUniform(300)) << mode;
        PixBlk16 outBlock = JQ::testutil::filled16(300);
        blendChannelTile(outBlock, JQ::testutil::filled16(100), JQ::testutil::filled16(200), mode);
        EXPECT_EQ(outBlock.data[5], 300) << mode;
    }
}

}  // namespace
