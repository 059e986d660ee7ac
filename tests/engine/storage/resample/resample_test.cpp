// Resizing: the sample tables and mixers by hand-worked numbers, whole resizes against the
// reference re-implementation, and the edge cases of createResized and fillResizedRows.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/storage/resample/create_resized.h"
#include "engine/storage/resample/resample_reference.h"
#include "engine/storage/resample/sample_table.h"
#include "engine/storage/storage_test_support.h"
#include "engine/tree/root/fbitmap_group.h"

namespace resample_test {

using JQ::FBitmap;
using storagetest::Samples;

// Builds the table for resizing s samples to t and returns its entries as a vector, copied out so
// that they outlive the local table. There are t + 1 of them: one for each target sample and a
// closing sentinel.
std::vector<JQ::SampleEntry> tableOf(int32_t t, int32_t s) {
    JQ::AlignedPairArray table;
    table.allocate(t + 1);
    JQ::buildSampleTable(table, t, s);
    return {table.data(), table.data() + t + 1};
}

TEST(SampleTable, EntriesByCase) {
    struct Case {
        int32_t target, source;
        std::vector<std::pair<int32_t, int32_t>> want;
        const char* why;
    };
    // When growing, target i sits at i * (S - 1) / (T - 1), and the weight is the share, out of
    // 256, of the sample at index; the next sample gets the rest. For 4 from 3, i = 1 sits at 2/3:
    // index 0, weight 256 - 170 = 86. When shrinking, entry i is where box i begins, i * S / T:
    // for 2 from 5, box 1 begins at 2.5, so index 2, weight 128. The last entry is {S - 1, 0} in
    // either direction.
    const Case cases[] = {
        {3, 3, {{0, 256}, {1, 256}, {2, 256}, {2, 0}}, "same length"},
        {5, 3, {{0, 256}, {0, 128}, {1, 256}, {1, 128}, {2, 256}, {2, 0}}, "growing: ends meet"},
        {4, 3, {{0, 256}, {0, 86}, {1, 171}, {2, 256}, {2, 0}}, "growing by a third"},
        {2, 5, {{0, 256}, {2, 128}, {4, 0}}, "shrinking: boxes of 2.5"},
        {1, 7, {{0, 256}, {6, 0}}, "shrinking to one"},
        {3, 1, {{0, 256}, {0, 256}, {0, 256}, {0, 0}}, "growing a single sample"},
        {0, 4, {{3, 0}}, "no target: only the sentinel"},
    };
    for (const Case& c : cases) {
        const auto got = tableOf(c.target, c.source);
        // The sizes must agree before the loop runs, since it indexes want by the length of got.
        ASSERT_EQ(got.size(), c.want.size()) << c.why;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].index, c.want[i].first) << c.why << " entry " << i;
            EXPECT_EQ(got[i].weight, c.want[i].second) << c.why << " entry " << i;
        }
    }
}

TEST(SampleTable, PositionsBeyond46000PixelsKeepTheirEnds) {
    // (S - 1) * i passes 2^31 here; 32-bit products sent the positions negative.
    const auto grow = tableOf(60000, 50000);
    // The last target must land exactly on the last source sample with full weight, so that
    // nothing beyond the source is mixed in. Its product, 49999 * 59999, is about 3.0e9.
    EXPECT_EQ(grow[59999].index, 49999);
    EXPECT_EQ(grow[59999].weight, 256);
    // The LL suffix keeps the expected value itself in 64 bits; the division floors to 24999.
    EXPECT_EQ(grow[30000].index, 49999LL * 30000 / 59999);
    const auto shrink = tableOf(50000, 60000);
    // Shrinking multiplies by S and divides by T: 49999 * 60000 / 50000 = 59998.8, floored to
    // 59998.
    EXPECT_EQ(shrink[49999].index, static_cast<int32_t>(49999LL * 60000 / 50000));
}

// w is the left sample's share out of 256. pairOpacity mixes the two opacities first, and its
// result then tells mixPair how to weigh the colours, so the two calls belong together and must
// get the same w.
TEST(Mixers, PairsWithAndWithoutOpacity) {
    struct Case {
        uint16_t l, r, aL, aR;
        int32_t w;
        uint16_t wantColour, wantOpacity;
        const char* why;
    };
    // The plain mix is r + (l - r) * w / 256 with the quotient cut toward zero. In the second case
    // that is 2001 - 1001 * 64 / 256 = 2001 - 250 = 1751, where flooring the exact 1750.75 would
    // give 1750. Opacities mix the same way: 65535 - 65280 * 128 / 256 = 32895. In the last case
    // the more opaque left sample pulls the colour from the plain 2000 down to 1670.
    const Case cases[] = {
        {1000, 2000, 0xFFFF, 0xFFFF, 128, 1500, 0xFFFF, "equal opacities mix plainly"},
        {1000, 2001, 500, 500, 64, 1000 + 751, 500, "equal partial opacities mix plainly"},
        {1000, 2000, 0, 0, 128, 0, 0, "two transparent neighbours give 0"},
        {1000, 3000, 255, 0xFFFF, 256, 0, 255, "opacity below 256 with the other's share 0"},
        {1000, 3000, 255, 0xFFFF, 128, 3000, 32895, "opacity below 256 gives no colour"},
        {1000, 3000, 0xFFFF, 0x8000, 128, 1670, 49151, "colour weighs by opacity"},
    };
    for (const Case& c : cases) {
        const JQ::PairOpacity o = JQ::pairOpacity(c.aL, c.aR, c.w);
        EXPECT_EQ(JQ::mixPair(c.l, c.r, c.w, o), c.wantColour) << c.why;
        EXPECT_EQ(o.opacity, c.wantOpacity) << c.why;
    }
    // A weight of 0 leaves the left sample out altogether.
    EXPECT_EQ(JQ::mixPair(1000, 2000, 0), 2000);
    EXPECT_EQ(JQ::mixPair(2000, 1000, 1), 1003);  // rounds toward zero: 1000 + 1000 / 256
}

// Both averages of a constant span must return the constant, whatever the length. With full weight
// at both ends a span of n adds up n + 1 samples, so 255 is the longest here whose sum, 256 * 256
// * 65535, still fits 32 bits, and 256 is the first that passes it.
TEST(Mixers, LongSpansAverageIn64Bits) {
    // 256 * 65535 * 300 passes 2^32: a 32-bit sum wrapped and gave a dark average.
    for (int32_t span : {1, 255, 256, 300, 70000}) {
        // One sample more than the span, because the sample at its far end is read as well.
        const Samples s(size_t(span) + 1, 0xFFFF);
        const Samples a(size_t(span) + 1, 0xFFFF);
        EXPECT_EQ(JQ::averageSpan(s.data(), 1, span, 256, 0), 0xFFFF) << span;
        EXPECT_EQ(JQ::averageSpanOpaque(s.data(), a.data(), 1, span, 256, 0), 0xFFFF) << span;
    }
    // The last argument is the part of 256 that the last sample loses: 192 leaves it 64. The sum
    // 166400 / 704 is cut to 236.
    const Samples s{100, 200, 300, 400};
    // (128 * 100 + 256 * 200 + 256 * 300 + 64 * 400) / (128 + 512 + 64)
    EXPECT_EQ(JQ::averageSpan(s.data(), 1, 3, 128, 192), (12800 + 128000 + 25600) / 704);
    EXPECT_EQ(JQ::averageSpan(s.data() + 1, 2, 1, 256, 256), 200);  // the last weighs 0
}

// Whole resizes of noise against the reference, by size pair and with or without opacity.
struct ResizeCase {
    int32_t sw, sh, tw, th;
};

class AgainstReference : public ::testing::TestWithParam<ResizeCase> {};

// Each size pair is run twice: a single plane without opacity, then three channels with an opacity
// plane. The reference returns the channels as first and the opacity as second, and the results
// must be equal to the last bit.
TEST_P(AgainstReference, PlaneAndRgbWithOpacity) {
    const ResizeCase c = GetParam();
    const size_t n = size_t(c.sw) * size_t(c.sh);
    const Samples grey = storagetest::noise(n, 7);
    auto plane = storagetest::planeOf(c.sw, c.sh, grey);
    // createResized hands over a new bitmap that the caller must delete, hence the unique_ptr.
    std::unique_ptr<FBitmap> out(JQ::createResized(*plane, c.tw, c.th, false, 0, nullptr));
    ASSERT_TRUE(out);
    const auto want = resampleref::resize({grey}, std::nullopt, c.sw, c.sh, c.tw, c.th);
    EXPECT_EQ(storagetest::samplesOf(*out), want.first[0]);

    std::vector<Samples> channels{storagetest::noise(n, 1), storagetest::noise(n, 2),
                                  storagetest::noise(n, 3)};
    Samples alpha = storagetest::noise(n, 4);
    // Every third sample is set to an extreme: i = 0 and 6 are full, 3 and 9 clear. Plain noise
    // would hardly ever hit 0 or 0xFFFF, and the mixers treat clear neighbours as a case of their
    // own.
    for (size_t i = 0; i < n; i += 3) alpha[i] = i % 2 ? 0 : 0xFFFF;  // some full, some clear
    auto rgb = storagetest::rgbOf(c.sw, c.sh, channels);
    // The opacity plane has to exist before single pixels can be set in it, so it is first made
    // uniformly 0.
    rgb->newOpeque(0, 16);
    for (int32_t y = 0; y < c.sh; ++y)
        for (int32_t x = 0; x < c.sw; ++x)
            rgb->opequePlane->setPixel({x, y}, alpha[size_t(y * c.sw + x)], false);
    std::unique_ptr<FBitmap> out3(JQ::createResized(*rgb, c.tw, c.th, true, 0, nullptr));
    ASSERT_TRUE(out3 && out3->opequePlane);
    const auto want3 = resampleref::resize(channels, alpha, c.sw, c.sh, c.tw, c.th);
    for (int32_t ch = 0; ch < 3; ++ch)
        EXPECT_EQ(storagetest::samplesOf(*out3->plane(ch)), want3.first[size_t(ch)]) << ch;
    EXPECT_EQ(storagetest::samplesOf(*out3->opequePlane), want3.second);
}

// The pairs cover growing and shrinking on both axes, one axis each way (7 x 5 to 3 x 11), a
// change of a single row (66 to 65), and single pixels or rows as source or target, where a
// growing formula that divides by T - 1 or relies on a second sample would break down.
INSTANTIATE_TEST_SUITE_P(Sizes, AgainstReference,
                         ::testing::Values(ResizeCase{5, 4, 9, 7}, ResizeCase{9, 7, 4, 3},
                                           ResizeCase{7, 5, 3, 11}, ResizeCase{6, 9, 13, 2},
                                           ResizeCase{70, 66, 131, 65},
                                           ResizeCase{130, 129, 37, 41}, ResizeCase{3, 3, 1, 1},
                                           ResizeCase{1, 1, 5, 4}, ResizeCase{8, 1, 3, 6}));

class CountingProgress : public FBitmap::Progress {
  public:
    // begun starts at -1 so that a progress that was never begun differs from one begun with a
    // total of 0. steps sums the amounts passed to step, not the number of calls.
    int32_t begun = -1, steps = 0, ended = 0;
    void begin(int32_t total, const char*) override { begun = total; }
    void step(int32_t n) override { steps += n; }
    int32_t end() override { return ++ended; }
};

// With equal sizes the kind plays no part in the outcome: kind 1 is asked for and the samples come
// back unchanged.
TEST(CreateResized, SameSizeIsACopyAtTheSourceOffsetWithItsOpacityPlane) {
    auto p = storagetest::planeOf(3, 2, {1, 2, 3, 4, 5, 6});
    p->newOpeque(0x1234, 16);
    p->setOffset({7, -3}, false);
    // The opacity argument is false, yet the copy must still carry the opacity plane.
    std::unique_ptr<FBitmap> out(JQ::createResized(*p, 3, 2, false, 1, nullptr));
    ASSERT_TRUE(out && out->opequePlane);
    EXPECT_EQ(storagetest::samplesOf(*out), (Samples{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(out->opequePlane->getPixel({2, 1}), 0x1234);
    EXPECT_EQ(out->offset.x, 7);
    EXPECT_EQ(out->offset.y, -3);
}

// A group has no samples of its own, so both functions give null for it, and callers must check
// the result before using it.
TEST(CreateResized, NullWithoutPixelsOrWithAZeroSide) {
    JQ::FBitmapGroup group(4, 4, 0);
    EXPECT_EQ(JQ::createResized(group, 2, 2, false, 0, nullptr), nullptr);
    EXPECT_EQ(JQ::createBlankResized(group, 2, 2, false), nullptr);
    auto p = storagetest::planeOf(2, 2, {1, 2, 3, 4});
    // A negative side is refused here as well, although createBlankResized accepts one as a
    // mirrored size (see MirrorsAndClipsTheBand).
    for (auto [w, h] : {std::pair{0, 3}, {3, 0}, {-2, 3}}) {
        EXPECT_EQ(JQ::createResized(*p, w, h, false, 0, nullptr), nullptr) << w << "x" << h;
    }
}

TEST(CreateResized, UniformSourcesAreFilled) {
    auto clear = storagetest::planeOf(4, 4, Samples(16, 500));
    // Opacity 0 throughout means that no colour survives: the 500 of the source comes out as 0, as
    // with two transparent neighbours in mixPair.
    clear->newOpeque(0, 16);
    std::unique_ptr<FBitmap> empty(JQ::createResized(*clear, 9, 2, true, 0, nullptr));
    ASSERT_TRUE(empty && empty->opequePlane);
    EXPECT_EQ(storagetest::samplesOf(*empty), Samples(18, 0));

    auto flat = storagetest::planeOf(4, 4, Samples(16, 500));
    // Uniform but partial opacity keeps the colour, because equal opacities mix plainly; both
    // planes stay constant over the 9 x 2 target.
    flat->newOpeque(0x4000, 16);
    std::unique_ptr<FBitmap> filled(JQ::createResized(*flat, 9, 2, true, 0, nullptr));
    EXPECT_EQ(storagetest::samplesOf(*filled), Samples(18, 500));
    EXPECT_EQ(storagetest::samplesOf(*filled->opequePlane), Samples(18, 0x4000));
}

// A source axis of one sample is repeated along the target, and a target axis of one averages the
// whole source: (10 + 20 + 30) / 3 = 20.
TEST(CreateResized, AxesOfOneAndCorners) {
    auto row = storagetest::planeOf(3, 1, {10, 20, 30});
    std::unique_ptr<FBitmap> tall(JQ::createResized(*row, 3, 4, false, 0, nullptr));
    EXPECT_EQ(storagetest::samplesOf(*tall),
              (Samples{10, 20, 30, 10, 20, 30, 10, 20, 30, 10, 20, 30}));
    std::unique_ptr<FBitmap> one(JQ::createResized(*row, 1, 1, false, 0, nullptr));
    EXPECT_EQ(one->getPixel({0, 0}), 20);

    const Samples s = storagetest::noise(20, 9);
    auto p = storagetest::planeOf(5, 4, s);
    // Growing pins the ends of both axes, so the corners are copied exactly: x = 16 maps to 4 * 16
    // / 16 = 4 and y = 10 to 3 * 10 / 10 = 3, which is sample 3 * 5 + 4 = 19.
    std::unique_ptr<FBitmap> big(JQ::createResized(*p, 17, 11, false, 0, nullptr));
    EXPECT_EQ(big->getPixel({0, 0}), s[0]);
    EXPECT_EQ(big->getPixel({16, 0}), s[4]);
    EXPECT_EQ(big->getPixel({0, 10}), s[15]);
    EXPECT_EQ(big->getPixel({16, 10}), s[19]);
}

// Growing 2 to 3 puts target 2 on source 1 with weight 256, and there is no sample to its right.
// At opacity 200, below 256, a neighbour of another opacity would turn the colour to 0 even with a
// share of 0, so the row's end must bring in no foreign opacity.
TEST(CreateResized, LastColumnKeepsLastSampleUnderOpacity) {
    // The sample after the row used to be unwritten memory whose opacity decided the mix.
    auto p = storagetest::planeOf(2, 1, {1000, 5000});
    p->newOpeque(0, 16);
    p->opequePlane->setPixel({0, 0}, 0xFFFF, false);
    p->opequePlane->setPixel({1, 0}, 200, false);
    std::unique_ptr<FBitmap> out(JQ::createResized(*p, 3, 1, true, 0, nullptr));
    EXPECT_EQ(out->getPixel({2, 0}), 5000);
    EXPECT_EQ(out->opequePlane->getPixel({2, 0}), 200);
    // The same at the bottom edge: the single source row has no row beneath it to mix with.
    std::unique_ptr<FBitmap> down(JQ::createResized(*p, 2, 3, true, 0, nullptr));
    EXPECT_EQ(down->getPixel({1, 2}), 5000);
}

// Each position is floored without centring: columns 0, 1, 2 take source columns 0, 2, 4, and row
// 8 takes 8 * 5 / 9 = 4. Progress is counted in target rows, begun with 9 and ended once.
TEST(CreateResized, NearestNeighbourTakesFlooredPositions) {
    const Samples s = storagetest::noise(35, 3);
    auto p = storagetest::planeOf(7, 5, s);
    CountingProgress progress;
    std::unique_ptr<FBitmap> out(JQ::createResized(*p, 3, 9, false, 1, &progress));
    for (int32_t y = 0; y < 9; ++y)
        for (int32_t x = 0; x < 3; ++x)
            EXPECT_EQ(out->getPixel({x, y}), s[size_t((y * 5 / 9) * 7 + x * 7 / 3)]);
    EXPECT_EQ(progress.begun, 9);
    EXPECT_EQ(progress.steps, 9);
    EXPECT_EQ(progress.ended, 1);
}

// Kinds 2 and 7 give the same samples as kind 0 as long as no hook is set.
TEST(CreateResized, ZoomKindIsInterpolatingUntilAnEngineIsInstalled) {
    const Samples s = storagetest::noise(30, 5);
    auto p = storagetest::planeOf(6, 5, s);
    std::unique_ptr<FBitmap> k0(JQ::createResized(*p, 4, 9, false, 0, nullptr));
    std::unique_ptr<FBitmap> k2(JQ::createResized(*p, 4, 9, false, 2, nullptr));
    std::unique_ptr<FBitmap> k7(JQ::createResized(*p, 4, 9, false, 7, nullptr));
    EXPECT_EQ(storagetest::samplesOf(*k2), storagetest::samplesOf(*k0));
    EXPECT_EQ(storagetest::samplesOf(*k7), storagetest::samplesOf(*k0));

    // Static, so that the lambda can count without capturing anything.
    static int calls = 0;
    JQ::setZoomResizeHook([](FBitmap&, FBitmap& target) {
        ++calls;
        target.plane(0)->setPixel({0, 0}, 77, false);
    });
    auto rgb = storagetest::rgbOf(6, 5, {s, s, s});
    CountingProgress progress;
    std::unique_ptr<FBitmap> zoomed(JQ::createResized(*rgb, 4, 9, false, 2, &progress));
    std::unique_ptr<FBitmap> planeZoom(JQ::createResized(*p, 4, 9, false, 2, nullptr));
    // The hook is shared state; it is taken out before the checks so that later resizes do not
    // reach it.
    JQ::setZoomResizeHook(nullptr);
    EXPECT_EQ(calls, 1);  // only the RGB source goes to the engine
    // The 77 written by the hook shows that its target is returned as it left it. begun is still
    // -1, so this path does not report progress itself.
    EXPECT_EQ(zoomed->plane(0)->getPixel({0, 0}), 77);
    EXPECT_EQ(progress.begun, -1);
    EXPECT_EQ(storagetest::samplesOf(*planeZoom), storagetest::samplesOf(*k0));
}

// The target is |w| x |h| and starts as zeros; the signs passed to fillResizedRows select the
// mirroring, and first and last bound the rows written, both included.
TEST(FillResizedRows, MirrorsAndClipsTheBand) {
    const Samples s{1, 2, 3, 4, 5, 6};  // 3 x 2
    auto p = storagetest::planeOf(3, 2, s);
    struct Case {
        int32_t w, h, first, last;
        Samples want;  // of the |w| x |h| target
        const char* why;
    };
    // For height -2 the band 0 to -1 covers both rows. In the 6 x 4 case target row 1 takes source
    // row 1 * 2 / 4 = 0 and row 2 takes row 1, each sample doubled, while rows 0 and 3 keep their
    // zeros.
    const Case cases[] = {
        {3, 2, 0, 1, {1, 2, 3, 4, 5, 6}, "same size"},
        {3, -2, 0, -1, {4, 5, 6, 1, 2, 3}, "negative height: row 0 takes the last row"},
        {-3, 2, -5, 9, {3, 2, 1, 6, 5, 4}, "negative width mirrors, the band is clipped"},
        {6,
         4,
         1,
         2,
         {0, 0, 0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 0, 0, 0, 0, 0, 0},
         "only the band is written"},
        {3, 2, 2, 5, {0, 0, 0, 0, 0, 0}, "a band below the target writes nothing"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<FBitmap> t(JQ::createBlankResized(*p, c.w, c.h, false));
        ASSERT_TRUE(t) << c.why;
        EXPECT_EQ(t->width, std::abs(c.w)) << c.why;
        // The signed sizes are passed again because the target bitmap holds only their absolute
        // values.
        JQ::fillResizedRows(*p, *t, c.w, c.h, c.first, c.last, false);
        EXPECT_EQ(storagetest::samplesOf(*t), c.want) << c.why;
    }
}

}  // namespace resample_test
