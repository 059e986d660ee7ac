// The tile operations whose integer-SSE paths are the row kernels: with that flag enabled they
// give the kernels' arithmetic, written out in the test; with it off, the plain forms.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/bitmap/runtime/bulk_copy.h"
#include "engine/bitmap/support/row_kernel_reference.h"
#include "engine/bitmap/support/tile_test_util.h"
#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/tile_chunk.h"

namespace {

using JQ::kTileSamples;
using JQ::PixBlk16;
using JQ::testutil::SampleSource;

// The plain forms' product and mix.
uint32_t plainProduct(uint32_t a, uint32_t b) {
    // Both factors reach 65535 and their product 0xFFFE0001 still fits in 32 bits. Full times full
    // shifts down to 0xFFFE, and adding the top bit of that result brings it back to 65535.
    const uint32_t t = (a * b) >> 16;
    return t + (t >> 15);
}
// A weight of 32768 or more gains one, so 65535 becomes 65536 and the mix lands exactly on s. The
// product is taken in 64 bits because a difference of 65535 times 65536 does not fit in int32_t.
uint16_t plainMix(int32_t d, int32_t s, int32_t w) {
    return static_cast<uint16_t>(d + ((int64_t{s - d} * (w + (w >> 15))) >> 16));
}

using Samples = std::vector<uint16_t>;

// A uniform tile has a null data pointer and keeps its one sample in value. Spreading that value
// over a whole vector lets tiles with and without a block be compared in the same way.
Samples samplesOf(const PixBlk16& t) {
    return t.data ? Samples(t.data, t.data + kTileSamples) : Samples(kTileSamples, t.value);
}

struct TileOpCase {
    const char* name;
    // Changes the tile in place, so the samples before the call have to be saved first if the
    // expected result needs them.
    std::function<void(PixBlk16& t)> run;
    // Sample i wanted from the samples before, on the kernels' path and on the plain path
    // (null: the plain path has tests of its own).
    std::function<uint16_t(const Samples&before, int i)> kernelForm, plainForm;
};

TEST(IntegerSseTilePaths, EachOperationTakesTheRowKernelOnlyWhileTheFlagIsEnabled) {
    SampleSource src(61);
    const PixBlk16 source = src.tile(), a1 = src.tile(), a2 = src.tile();
    const PixBlk16 blended = src.tile(), upper = src.tile();
    // Whole groups of the mask at 0 and at 65535, for the group rules of the masked copy.
    PixBlk16 mask = src.tile();
    // The loop below writes straight through data, so the mask must own its block first; otherwise
    // another tile on the same block would change too.
    mask.unshare();
    for (int i = 0; i < 8; ++i) {
        mask.data[i] = 0;
        mask.data[8 + i] = 65535;
    }
    // The level is above 32768 and the weight below it, so the plain mix by one weight runs
    // without the extra one: 24000 >> 15 is 0.
    const uint16_t level = 40000, weight = 24000, value = 51234;
    // These are copies of the samples, so the expected values do not depend on what an operation
    // does to the blocks of its inputs.
    const Samples s = samplesOf(source), m = samplesOf(mask), w1 = samplesOf(a1),
                  w2 = samplesOf(a2), c = samplesOf(blended), b = samplesOf(upper);
    const TileOpCase cases[] = {
        {"scale", [&](PixBlk16& t) { t.scale(level); },
         [&](const Samples& d, int i) { return static_cast<uint16_t>(kernelref::M(d[i], level)); },
         [&](const Samples& d, int i) {
             // The plain form makes a pair of 65535 the level.
             const int p = i & ~1;
             // Clearing the low bit finds the start of the aligned pair: samples 4 and 5 both look
             // at 4 and 5.
             return d[p] == 0xFFFF && d[p + 1] == 0xFFFF
                        ? level
                        : static_cast<uint16_t>(plainProduct(d[i], level));
         }},
        {"copyUnderMask by a mask", [&](PixBlk16& t) { t.copyUnderMask(source.data, 0, mask); },
         [&](const Samples& d, int i) {
             // Takes the whole arrays and an index, not three samples, because the group rules
             // also look at the neighbours of sample i.
             return kernelref::maskedCopy(d.data(), s.data(), m.data(), i);
         },
         [&](const Samples& d, int i) { return plainMix(d[i], s[i], m[i]); }},
        {"copyUnderMask by one weight",
         [&](PixBlk16& t) { t.copyUnderMask(source.data, 0, PixBlk16(weight)); },
         [&](const Samples& d, int i) { return kernelref::mix(d[i], s[i], weight); },
         [&](const Samples& d, int i) { return plainMix(d[i], s[i], weight); }},
        // Toward a value there is no kernel: both paths mix plainly.
        {"copyUnderMask of a value by a mask",
         [&](PixBlk16& t) { t.copyUnderMask(nullptr, value, mask); },
         [&](const Samples& d, int i) { return plainMix(d[i], value, m[i]); },
         [&](const Samples& d, int i) { return plainMix(d[i], value, m[i]); }},
        {"copyUnderMask of a value by one weight",
         [&](PixBlk16& t) { t.copyUnderMask(nullptr, value, PixBlk16(weight)); },
         [&](const Samples& d, int i) { return plainMix(d[i], value, weight); },
         [&](const Samples& d, int i) { return plainMix(d[i], value, weight); }},
        {"composite", [&](PixBlk16& t) { t.composite(t, upper, blended, a1, a2); },
         [&](const Samples& d, int i) {
             // The tile is its own first layer in this call, so the samples before the run stand
             // for that layer here.
             return kernelref::ratioBlend(d.data(), b.data(), c.data(), w1.data(), w2.data(), i);
         },
         nullptr},
    };
    for (const TileOpCase& tc : cases) {
        // Drawn outside the flag loop, so both paths start from the same samples.
        const PixBlk16 start = src.tile();
        const Samples before = samplesOf(start);
        for (const bool sse : {true, false}) {
            const auto& form = sse ? tc.kernelForm : tc.plainForm;
            // An empty std::function converts to false, which leaves out a path that has no
            // expected form.
            if (!form) continue;
            Samples wanted(kTileSamples);
            for (int i = 0; i < kTileSamples; ++i) wanted[i] = form(before, i);
            // A named object, so it lives until the end of this pass, through both the run and the
            // reading of the result.
            const jqtest::FeatureFlags flags(true, sse);
            // The copy may share its block with start. The operation has to detach it before
            // writing, or the second pass would begin from changed samples.
            PixBlk16 t = start;
            tc.run(t);
            EXPECT_EQ(samplesOf(t), wanted) << tc.name << (sse ? " on the kernels' path" : "");
        }
    }
}

TEST(IntegerSseTilePaths, CopiesAndFillsMoveTheSameBytesWhateverTheFlags) {
    struct Flags {
        bool mmx, sse;
    };
    // The pairs run from neither flag to both; SSE is not tried without MMX.
    for (const Flags f : {Flags{false, false}, Flags{true, false}, Flags{true, true}}) {
        const jqtest::FeatureFlags flags(f.mmx, f.sse);
        const std::string state = std::to_string(f.mmx) + std::to_string(f.sse);
        // Lengths about the block copy's thresholds (136 words, 544 bytes), with guards.
        for (int32_t n : {1, 3, 135, 136, 137, 543, 544, 545, 546, 547, 4099}) {
            // Four guard bytes stand on both sides of the copied range. For n = 3, bytes 4 to 6
            // must change while 0 to 3 and 7 to 10 keep 0xAB.
            std::vector<uint8_t> from(n + 8), to(n + 8, 0xAB);
            // The step 7 is odd, so the pattern repeats after 256 bytes and not sooner; a copy
            // shifted by fewer bytes would show.
            for (size_t i = 0; i < from.size(); ++i) from[i] = static_cast<uint8_t>(i * 7 + 1);
            JQ::copyBytes(to.data() + 4, from.data() + 4, n);
            for (int32_t i = 0; i < n + 8; ++i) {
                const bool inside = i >= 4 && i < n + 4;
                ASSERT_EQ(to[i], inside ? from[i] : 0xAB)
                    << state << " copyBytes " << n << " @" << i;
            }
            std::vector<uint32_t> words(n + 2), copy(n + 2, 0xDEADBEEF);
            // An odd factor gives different words for different indices modulo 2^32, so a
            // misplaced word cannot pass for the right one.
            for (size_t i = 0; i < words.size(); ++i)
                words[i] = static_cast<uint32_t>(i * 2654435761u);
            JQ::copyDwords(copy.data() + 1, words.data() + 1, n);
            for (int32_t i = 0; i < n + 2; ++i) {
                const bool inside = i >= 1 && i <= n;
                ASSERT_EQ(copy[i], inside ? words[i] : 0xDEADBEEF) << state << " copyDwords " << n;
            }
        }
        SampleSource src(67);
        const PixBlk16 a = src.tile();
        PixBlk16 shared = a;  // a write to the shared block copies it first
        shared.unshare();
        EXPECT_EQ(samplesOf(shared), samplesOf(a)) << state;
        PixBlk16 filled(4321);
        filled.materialize();
        EXPECT_EQ(samplesOf(filled), std::vector<uint16_t>(kTileSamples, 4321)) << state;
        // The sum reaches 63 * 5 + 63 * 3 = 504, so the mask brings it back into a byte.
        JQ::PixBlk8 bytes =
            JQ::testutil::tile8([](int x, int y) { return (x * 5 + y * 3) & 0xFF; });
        PixBlk16 wide;
        wide.copyFrom(bytes);
        // Times 257 repeats the byte in both halves of the sample: 0x12 becomes 0x1212, and 255
        // becomes exactly 65535.
        for (int i = 0; i < kTileSamples; ++i)
            ASSERT_EQ(wide.data[i], bytes.data[i] * 257) << state << " widened @" << i;
    }
}

}  // namespace
