// FilterMatrix2's incremental sums (difference kernels and the column cache) against the same
// kernel summed in full at every grid pixel, and against the direct per-pixel reference, on
// random buffers with selections and transparent areas.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "convolution_reference.h"
#include "convolution_test_buffers.h"
#include "engine/filter/convolution/blur_kernel.h"
#include "engine/filter/convolution/convolution_divisor.h"
#include "engine/filter/convolution/filter_matrix2.h"
#include "engine/filter/convolution/matrix2_kernel.h"
#include "engine/pinsel/engine_support.h"

namespace JQ::Pinsel {
namespace {

using ConvolutionTest::referenceMatrix2;
using ConvolutionTest::TestBuffers;

struct IncrementalCase {
    std::string name;
    int32_t top, bottom, left, right;
    std::vector<int16_t> weights;
    int32_t divisorMode, divisor;
    int32_t stepXMinus1, stepYMinus1, spreadingMode;
    int32_t channels;
    bool unsharp;
};

IncrementalCase blurCase(float radius, int32_t step, int32_t spreading, int32_t channels) {
    const BlurKernel b = buildBlurKernelWeights(radius);
    const int32_t h = b.halfExtent;
    return {"blur r" + std::to_string(radius) + " step " + std::to_string(step) + " spreading " +
                std::to_string(spreading) + " channels " + std::to_string(channels),
            h,
            h,
            h,
            h,
            b.weights,
            1,
            0,
            step - 1,
            step - 1,
            spreading,
            channels,
            false};
}

std::vector<IncrementalCase> incrementalCases() {
    std::vector<IncrementalCase> cases = {
        blurCase(1.0f, 1, 2, 3),  blurCase(2.5f, 1, 2, 4),  blurCase(4.2f, 1, 2, 1),
        blurCase(10.0f, 2, 1, 3), blurCase(10.0f, 2, 0, 3), blurCase(25.0f, 3, 1, 3),
        blurCase(7.0f, 2, 2, 2),
    };
    // A box: the difference kernels are its edges, far fewer cells than the whole.
    cases.push_back({"box 7x5", 2, 2, 3, 3, std::vector<int16_t>(35, 3), 1, 0, 0, 0, 2, 3, false});
    cases.push_back(
        {"box 9x9 step 3", 4, 4, 4, 4, std::vector<int16_t>(81, 1), 1, 0, 2, 2, 0, 3, false});
    // Off-centre, mixed signs, zeros, an explicit divisor and a wide grid in one direction.
    cases.push_back({"asymmetric divisor 7",
                     2,
                     0,
                     1,
                     2,
                     {1, 2, 0, 3, -4, 5, 6, 0, 7, 8, 9, 10},
                     2,
                     7,
                     1,
                     0,
                     2,
                     3,
                     false});
    // Weights whose sums pass 2^31 x 65535 / 32767: the 64-bit sums and the wide finish.
    cases.push_back(
        {"wide 32767", 3, 3, 3, 3, std::vector<int16_t>(49, 32767), 1, 0, 0, 0, 2, 4, false});
    cases.push_back(
        {"unsharp box", 1, 1, 1, 1, std::vector<int16_t>(9, 1), 1, 0, 0, 0, 2, 3, true});
    return cases;
}

void incrementalRun(const IncrementalCase& c, bool incremental, TestBuffers& b) {
    MatrixKernel k;
    ASSERT_EQ(k.setKernel(c.top, c.bottom, c.left, c.right, 1, c.weights, c.divisorMode, c.divisor),
              c.top + c.bottom + 1);
    Matrix2Kernel k2;
    k2.stepXMinus1 = c.stepXMinus1;
    k2.stepYMinus1 = c.stepYMinus1;
    k2.spreadingMode = c.spreadingMode;
    k2.unsharp = c.unsharp;
    k2.incrementalSums = incremental;
    k2.begin();
    for (int32_t y = 0; y < b.height; ++y) ASSERT_TRUE(k2.processRow(k, b.row(y), 0));
}

TEST(Matrix2Incremental, EqualsTheWholeKernelAtEveryGridPixel) {
    for (const IncrementalCase& c : incrementalCases()) {
        const int32_t margin = std::max({c.top, c.bottom, c.left, c.right}) + 3;
        for (uint32_t seed : {1u, 2u}) {
            TestBuffers fast(61, 37, margin, c.channels, seed);
            TestBuffers plain(61, 37, margin, c.channels, seed);
            incrementalRun(c, true, fast);
            incrementalRun(c, false, plain);
            ASSERT_EQ(fast.result, plain.result) << c.name << " seed " << seed;
            ASSERT_EQ(fast.resultOpacity, plain.resultOpacity) << c.name << " seed " << seed;
            // The sums of every row came from the whole kernel alone: the direct reference.
            if (c.stepXMinus1 == 0 && c.stepYMinus1 == 0 && c.top == c.left && c.top == c.right &&
                c.top == c.bottom && c.divisorMode == 1) {
                TestBuffers want(61, 37, margin, c.channels, seed);
                referenceMatrix2(want, c.top, c.weights, c.unsharp);
                EXPECT_EQ(fast.result, want.result) << c.name;
                EXPECT_EQ(fast.resultOpacity, want.resultOpacity) << c.name;
            }
        }
    }
}

TEST(Matrix2Incremental, ExactQuotientEqualsDivisionOverTheWholeNumeratorRange) {
    // The finish's reciprocal division against the hardware's, for weight totals of every size
    // the kernels make (powers of two and their neighbours included) and numerators at the ends
    // of the range, at multiples of the divisor and just below them, and at random.
    std::vector<int64_t> divisors;
    for (int64_t w = 1; w <= 1200; ++w) divisors.push_back(w);
    for (int32_t b = 11; b <= 40; ++b)
        for (int64_t d : {-1, 0, 1}) divisors.push_back((int64_t{1} << b) + d);
    std::mt19937_64 rng(21);
    for (int i = 0; i < 400; ++i) divisors.push_back(1 + static_cast<int64_t>(rng() % 0xFFFFFFFF));
    constexpr int64_t top = 0xFFFFFFFF;
    for (const int64_t w : divisors) {
        const ExactQuotient q(w);
        std::vector<int64_t> sums = {0,   1,       w - 1,   w,           w + 1,
                                     top, top - 1, top - w, top / w * w, top / w * w - 1};
        for (int i = 0; i < 64; ++i) {
            sums.push_back(static_cast<int64_t>(rng() % (top + 1)));
            const int64_t k = static_cast<int64_t>(rng() % (top / w + 1));
            sums.push_back(k * w);
            sums.push_back(k * w - 1);
        }
        for (const int64_t s : sums) {
            if (!ExactQuotient::inRange(s)) continue;
            ASSERT_EQ(q.of(s), s / w) << s << " / " << w;
        }
    }
}

TEST(Matrix2Incremental, CacheIsNoBaseForAnotherRowOrStartColumnOrKernel) {
    // Rows out of order, a jump of the start column and a new kernel between rows: each row
    // must still equal the plain form (a stale cache would carry the wrong neighbourhood).
    IncrementalCase box{"box", 2, 2, 2, 2, std::vector<int16_t>(25, 1), 1, 0, 0, 0, 2, 3, false};
    TestBuffers fast(40, 30, 6, 3, 5), plain(40, 30, 6, 3, 5);
    MatrixKernel k;
    k.setKernel(2, 2, 2, 2, 1, box.weights, 1, 0);
    Matrix2Kernel a, b;
    b.incrementalSums = false;
    a.begin();
    b.begin();
    const auto both = [&](int32_t y, int32_t shift) {
        // The row starts shift columns later in the buffer (into the margin at its end).
        const auto shifted = [&](TestBuffers& t) {
            FilterRows r = t.row(y);
            r.x += shift;
            r.coverage += shift;
            r.sourceOpacity += shift;
            r.resultOpacity += shift;
            for (auto& p : t.sourceRows) p += shift;
            for (auto& p : t.resultRows) p += shift;
            return r;
        };
        ASSERT_TRUE(a.processRow(k, shifted(fast), 0));
        ASSERT_TRUE(b.processRow(k, shifted(plain), 0));
    };
    both(0, 0);
    both(1, 0);
    both(5, 0);  // skips rows: not following on
    both(6, 0);
    both(7, 3);  // another start column
    both(8, 3);
    std::vector<int16_t> cross = {0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 1, 1, 4,
                                  1, 1, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0};
    k.setKernel(2, 2, 2, 2, 1, cross, 1, 0);  // same extents, other weights
    b = Matrix2Kernel();                      // the plain side builds its tables afresh
    b.incrementalSums = false;
    b.begin();
    both(9, 3);
    both(10, 3);
    EXPECT_EQ(fast.result, plain.result);
    EXPECT_EQ(fast.resultOpacity, plain.resultOpacity);
}

TEST(Matrix2Incremental, DriverBandsGiveThePlainFormsLayer) {
    // Through the buffered driver: a layer taller than a band, so the cache follows rows across
    // the band's scrolling; both runs must leave the same layer.
    using namespace pinseltest;
    constexpr int32_t w = 150, h = 170;
    const auto scene = [&](bool incremental, int32_t step) {
        Doc doc(w, h);
        doc.layer->newOpeque(0xFFFF, 16);
        auto sel = coverage(w, h, 0);
        std::mt19937 rng(8);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                doc.layer->setColor(
                    {x, y},
                    PixVec(FColor16(static_cast<uint16_t>(rng()), static_cast<uint16_t>(rng()),
                                    static_cast<uint16_t>(rng()), 0xFFFF)),
                    false);
                const uint32_t pick = rng() % 8;
                doc.layer->opequePlane->setPixel(
                    {x, y}, pick == 0 || (x > 40 && x < 70 && y > 60 && y < 90) ? 0 : 0xFFFF,
                    false);
                sel->setPixel({x, y}, (x / 9 + y / 13) % 4 == 0 ? 0 : 0xFFFF, false);
            }
        FilterOutFocus3 blur;
        blur.radius = 6.0f;
        blur.buildBlurKernel();
        blur.grid2.spreadingMode = static_cast<int32_t>(SpreadingMode::gridOnly);
        blur.grid2.stepXMinus1 = blur.grid2.stepYMinus1 = step - 1;
        blur.grid2.incrementalSums = incremental;
        TestEngine e;
        doc.aim(e);
        FBitmap* masks[] = {sel.get()};
        blur.begin(nullptr, e);
        blur.run(e, masks, nullptr);
        std::vector<uint16_t> out;
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                PixVec v;
                doc.layer->getColor({x, y}, v);
                for (int32_t c = 0; c < 3; ++c) out.push_back(static_cast<uint16_t>(v.get(c)));
                out.push_back(doc.layer->opequePlane->getPixel({x, y}));
            }
        return out;
    };
    for (int32_t step : {1, 2}) EXPECT_EQ(scene(true, step), scene(false, step)) << step;
}

}  // namespace
}  // namespace JQ::Pinsel
