/*
 * Tests how alike two colours are, first for single colours of two to five channels and then for
 * whole tiles of three channels. The table of single colours checks the library and the reference
 * against the same numbers, and the tile tests then rely on that reference for their samples. The
 * tile tests also cover how the result is stored: uniform or flat results must end without a
 * block, and an output that is also an input must be read correctly while it is written.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/bitmap/support/tile_test_util.h"
#include "engine/color/similarity/colour_similarity.h"
#include "engine/color/similarity/similarity_tile.h"
#include "similarity_reference.h"

namespace JQ {
namespace {

namespace ref = reference;

uint16_t similarityOf(std::vector<uint16_t> a, std::vector<uint16_t> b, bool compare, bool matchMin,
                      bool matchMax) {
    return colourSimilarity(a, b, compare, matchMin, matchMax);
}

TEST(ColourSimilarity, Cases) {
    struct Row {
        std::vector<uint16_t> a, b;
        bool compare, matchMin, matchMax;
        int64_t want;
        const char* why;
    };
    // A copy brighter by 1000 has equal offsets, so the channel match is 65535. The maxima scale
    // it to 64535 and the minima scale that again to 63550.
    const int64_t brighter = ref::mul(ref::mul(65535, 65535 - 1000), 65535 - 1000);
    // Several expectations are built from ref::mul and ref::div to keep their rounding. In the
    // stretched row the middle channels become 32768 and 32767, so the result is 65534; where the
    // shapes differ they become 49151 and 32767, which gives 49151.
    const Row rows[] = {
        {{100, 2000, 3000}, {100, 2000, 3000}, true, false, false, 65535, "identical"},
        {{100, 2000, 3000}, {100, 2000, 3000}, true, true, true, 65535, "identical, matched"},
        {{500, 500, 500}, {100, 2000, 3000}, true, false, false, 0, "grey has no shape"},
        {{100, 2000, 3000}, {1100, 3000, 4000}, true, true, true, brighter, "brighter copy"},
        // Same shape at another brightness and contrast: the stretched channels agree up to
        // the division's rounding.
        {{0, 32768, 65535},
         {1000, 1500, 2000},
         true,
         false,
         false,
         65535 - (32768 - ref::div(500, 1000)),
         "stretched"},
        {{0, 30000, 40000},
         {0, 20000, 40000},
         true,
         false,
         false,
         65535 - (ref::div(30000, 40000) - ref::div(20000, 40000)),
         "shapes differ"},
        {{10, 20}, {5000, 9000}, false, true, false, ref::mul(65535, 65535 - 4990), "minima only"},
        {{10, 20}, {5000, 9000}, false, false, true, ref::mul(65535, 65535 - 8980), "maxima only"},
        {{10, 20}, {5000, 9000}, false, false, false, 65535, "nothing asked"},
        {{1, 2, 3, 4, 60000},
         {1, 2, 3, 4, 50000},
         true,
         true,
         false,
         ref::mul(65535 - 10000, 65535),
         "five channels"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(similarityOf(r.a, r.b, r.compare, r.matchMin, r.matchMax), r.want) << r.why;
        // The reference takes 64-bit channels, so the samples are widened first. Checking it
        // against the same expectation keeps a mistake shared by a tile kernel and the reference
        // from passing unseen in these cases.
        ref::Pixel a(r.a.begin(), r.a.end()), b(r.b.begin(), r.b.end());
        EXPECT_EQ(ref::similarity(a, b, r.compare, r.matchMin, r.matchMax), r.want) << r.why;
    }
}

struct Flags {
    bool compare, matchMin, matchMax;
};
// The three combinations left out, minima alone, maxima alone and no flag at all, are checked on
// single colours in the Cases test.
constexpr Flags kFlagSets[] = {
    {true, false, false}, {true, true, false}, {true, false, true},
    {true, true, true},   {false, true, true},
};

// The pointers refer to the caller's tiles, which must stay alive during the kernel call.
std::array<const PixBlk16*, 3> pointers(const std::array<PixBlk16, 3>& tiles) {
    return {&tiles[0], &tiles[1], &tiles[2]};
}

TEST(SimilarityTile, EverySampleFollowsTheRule) {
    testutil::SampleSource source(7);
    // B mixes a block with the three kinds of uniform tile (shared 0, shared full, expanded).
    const std::array<PixBlk16, 3> a = {source.tile(), source.tile(), source.tile()};
    for (uint16_t uniform : {uint16_t{0}, uint16_t{0xFFFF}, uint16_t{0x1234}}) {
        const std::array<PixBlk16, 3> b = {source.tile(), PixBlk16(uniform), source.tile()};
        for (const Flags& f : kFlagSets) {
            // The output starts as a uniform tile with an unrelated value, so the kernel has to
            // provide a block for varying results and cannot rely on finding one.
            PixBlk16 out(0x4444);
            similarityTile(8192, out, pointers(a), pointers(b), f.compare, f.matchMin, f.matchMax);
            EXPECT_EQ(out.dirty, 0);
            for (int i = 0; i < kTileSamples; ++i) {
                const int x = i % kTileSide, y = i / kTileSide;
                const ref::Pixel pa = {a[0].getPix(x, y), a[1].getPix(x, y), a[2].getPix(x, y)};
                const ref::Pixel pb = {b[0].getPix(x, y), b[1].getPix(x, y), b[2].getPix(x, y)};
                ASSERT_EQ(out.getPix(x, y),
                          ref::similarity(pa, pb, f.compare, f.matchMin, f.matchMax))
                    << "sample " << i << " uniform " << uniform;
            }
        }
    }
}

TEST(SimilarityTile, UniformInputsGiveOneUniformValue) {
    const std::array<PixBlk16, 3> a = {PixBlk16(100), PixBlk16(2000), PixBlk16(3000)};
    const std::array<PixBlk16, 3> b = {PixBlk16(1100), PixBlk16(3000), PixBlk16(4000)};
    // Starts with a block and a set dirty flag, so the test shows that the kernel drops the one
    // and clears the other. The single value expected is 63550, the same as for the brighter copy
    // above.
    PixBlk16 out = testutil::filled16(5, {.dirty = 1});
    similarityTile(8192, out, pointers(a), pointers(b), true, true, true);
    EXPECT_FALSE(out.hasBlock());
    EXPECT_EQ(out.value, ref::similarity({100, 2000, 3000}, {1100, 3000, 4000}, true, true, true));
    EXPECT_EQ(out.dirty, 0);
}

TEST(SimilarityTile, FlatResultLosesItsBlock) {
    // Blocks whose pixels differ but always match: every similarity is 65535.
    const auto ramp = [](int x, int y) { return static_cast<uint16_t>((x * 64 + y) * 3); };
    const std::array<PixBlk16, 3> a = {testutil::tile16(ramp), testutil::tile16(ramp),
                                       testutil::tile16([](int, int) { return uint16_t{9}; })};
    PixBlk16 out;
    similarityTile(8192, out, pointers(a), pointers(a), true, true, true);
    // The inputs have blocks, so the kernel cannot know in advance that the result is flat; it has
    // to notice this from the computed samples and then store the value alone.
    EXPECT_FALSE(out.hasBlock());
    EXPECT_EQ(out.value, 0xFFFF);
    EXPECT_EQ(out.dirty, 0);
}

TEST(SimilarityTile, OutputMayBeAnInputAndByteCountBoundsTheWork) {
    testutil::SampleSource source(11);
    std::array<PixBlk16, 3> a = {source.tile(), source.tile(), source.tile()};
    const std::array<PixBlk16, 3> b = {source.tile(), source.tile(), source.tile()};
    const PixBlk16 before = a[0];  // shares the block: the kernel must copy before writing
    // The expected samples are worked out before the call, because the call overwrites a[0], which
    // is one of its own inputs.
    std::vector<uint16_t> want(kTileSamples);
    for (int i = 0; i < kTileSamples; ++i) {
        const int x = i % kTileSide, y = i / kTileSide;
        want[i] = static_cast<uint16_t>(
            i < 100 ? ref::similarity({a[0].getPix(x, y), a[1].getPix(x, y), a[2].getPix(x, y)},
                                      {b[0].getPix(x, y), b[1].getPix(x, y), b[2].getPix(x, y)},
                                      true, false, false)
                    : a[0].getPix(x, y));
    }
    similarityTile(200, a[0], pointers(a), pointers(b), true, false, false);
    for (int i = 0; i < kTileSamples; ++i)
        ASSERT_EQ(a[0].getPix(i % kTileSide, i / kTileSide), want[i]) << i;
    // The copy taken earlier must keep the old block, so the written tile has to end up with a
    // different one.
    EXPECT_NE(before.data, a[0].data);
}

}  // namespace
}  // namespace JQ
