// FilterMatrix's convolution against a direct per-pixel evaluation of its formulas.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "convolution_reference.h"
#include "convolution_test_buffers.h"
#include "engine/filter/convolution/matrix_kernel.h"

namespace JQ::Pinsel {
namespace {

using ConvolutionTest::KernelCase;
using ConvolutionTest::referenceConvolve;
using ConvolutionTest::TestBuffers;

std::vector<int16_t> filled(size_t n, int16_t v) {
    return std::vector<int16_t>(n, v);
}

TEST(FilterMatrixKernel, EqualsDirectReferenceOnRandomSelections) {
    // The weights add up to 21 - 8 = 13, which becomes the divisor in mode 1.
    std::vector<int16_t> sharpen = filled(9, -1);
    sharpen[4] = 21;
    std::vector<int16_t> asym = {1, 2, 0, 3, -4, 5, 6, 0, 7, 8, 9, 10};
    // Weights whose |w| x 65535 sums pass 2^31: the sums must not wrap.
    std::vector<int16_t> wide = filled(25, 30000);
    // One negative weight among the large ones leaves a sum of 24 x 30000 - 32000 = 688000, about
    // 4.5 x 10^10 when multiplied by full samples.
    wide[12] = -32000;
    // The fields after the name are top, bottom, left, right, weights, divisor mode, divisor,
    // commit mode and inversion. The asymmetric cases reach 2 up, 0 down, 1 left and 2 right,
    // which makes 3 rows of 4 weights; swapping any two sides would read other cells.
    const std::vector<KernelCase> cases = {
        {"sharpen, renormalised", 1, 1, 1, 1, sharpen, 1, 0, 2, false},
        {"box, both planes", 1, 1, 1, 1, filled(9, 1), 1, 0, 1, false},
        {"asymmetric, explicit divisor", 2, 0, 1, 2, asym, 2, 7, 1, false},
        {"asymmetric, halving, inverted", 2, 0, 1, 2, asym, 2, 2, 2, true},
        {"negative divisor", 1, 1, 1, 1, filled(9, 1), 2, -9, 1, false},
        {"no division, opacity only", 0, 1, 0, 1, {1, -1, -1, 1}, 0, 0, 3, false},
        {"wide weights", 2, 2, 2, 2, wide, 1, 0, 1, false},
        {"wide weights, explicit", 2, 2, 2, 2, wide, 2, 1000, 1, false},
    };
    for (const KernelCase& k : cases) {
        for (uint32_t seed : {1u, 2u, 3u}) {
            // Margin 3 is wider than the largest reach among the cases, which is 2. Equal seeds
            // give both sides the same samples, selection and transparent patches.
            TestBuffers got(37, 23, 3, 3, seed), want(37, 23, 3, 3, seed);
            MatrixKernel kernel;
            kernel.invert = k.invert;
            // A successful call returns the number of kernel rows, not of weights.
            ASSERT_EQ(kernel.setKernel(k.top, k.bottom, k.left, k.right, k.commitMode, k.weights,
                                       k.divisorMode, k.divisor),
                      k.top + k.bottom + 1);
            for (int32_t y = 0; y < got.height; ++y) EXPECT_TRUE(kernel.processRow(got.row(y)));
            referenceConvolve(k, want);
            EXPECT_EQ(got.resultOpacity, want.resultOpacity) << k.name << " seed " << seed;
            EXPECT_EQ(got.result, want.result) << k.name << " seed " << seed;
        }
    }
}

TEST(FilterMatrixKernel, ResultsCopyTheHighestBitIntoTheLowest) {
    // Identity kernel: the result is the sample with its lowest bit replaced.
    const std::vector<std::pair<uint16_t, uint16_t>> table = {
        {0x7FFF, 0x7FFE}, {0x8000, 0x8001}, {0x0001, 0x0000}, {0xFFFF, 0xFFFF}, {0x1234, 0x1234}};
    // The lowest bit becomes bit 15 of the value: 0x7FFF has it clear and drops to 0x7FFE, while
    // 0x8000 has it set and rises to 0x8001. 0 and 0xFFFF therefore stay exact.
    for (auto [in, want] : table) {
        TestBuffers b(1, 1, 0, 1, 1);
        b.coverage[0] = 0xFFFF;
        b.sourceOpacity[0] = 0xFFFF;
        b.source[0][0] = in;
        MatrixKernel kernel;
        const std::vector<int16_t> one = {1};
        kernel.setKernel(0, 0, 0, 0, 2, one, 1, 0);
        kernel.processRow(b.row(0));
        EXPECT_EQ(b.result[0][0], want) << std::hex << in;
    }
}

TEST(FilterMatrixKernel, SharpenLeavesFlatAreasAndRaisesEdges) {
    TestBuffers b(8, 3, 1, 1, 7);
    std::fill(b.coverage.begin(), b.coverage.end(), 0xFFFF);
    std::fill(b.sourceOpacity.begin(), b.sourceOpacity.end(), 0xFFFF);
    // The margin is filled as well, so the windows at the ends of the row see the same two flat
    // areas.
    for (int32_t y = -1; y <= 3; ++y)
        for (int32_t x = -1; x <= 8; ++x) b.source[0][b.index(x, y)] = x < 4 ? 0x4000 : 0x8000;
    std::vector<int16_t> sharpen = filled(9, -1);
    sharpen[4] = 21;
    MatrixKernel kernel;
    kernel.setKernel(1, 1, 1, 1, 2, sharpen, 1, 0);
    kernel.processRow(b.row(1));
    const auto at = [&](int32_t x) { return b.result[0][b.index(x, 1)]; };
    // Flat areas keep their value up to the truncated reciprocal of 13 and the lowest-bit rule:
    // 0x4000 x 13 x floor(2^32 / 13) >> 32 = 0x3FFF, which the rule makes 0x3FFE.
    EXPECT_EQ(at(1), 0x3FFE);
    EXPECT_EQ(at(6), 0x7FFE);
    // The pixel left of the step has three lighter neighbours: 0x4000 x (21 - 5 - 6) / 13 is about
    // 12603, below 0x4000 = 16384. The one right of it gets 0x4000 x (42 - 10 - 3) / 13, about
    // 36548, above 0x8000 = 32768.
    EXPECT_LT(at(3), 0x4000);
    EXPECT_GT(at(4), 0x8000);
}

TEST(FilterMatrixKernel, RefusesBadKernelsAndRunsNothingWithout) {
    MatrixKernel kernel;
    const std::vector<int16_t> nine = filled(9, 1);
    // A negative extent and a weight list shorter than the window (8 for 9 cells) are both refused
    // with 0, and the kernel stays without weights. processRow then returns false and writes
    // nothing.
    EXPECT_EQ(kernel.setKernel(-1, 1, 1, 1, 1, nine, 1, 0), 0);
    EXPECT_EQ(kernel.setKernel(1, 1, 1, 1, 1, std::span(nine).first(8), 1, 0), 0);
    EXPECT_FALSE(kernel.hasWeights());
    TestBuffers b(4, 4, 1, 1, 5);
    const auto before = b.result;
    EXPECT_FALSE(kernel.processRow(b.row(1)));
    EXPECT_EQ(b.result, before);

    const std::vector<int16_t> five = {1, 2, 3, 4, 5};
    // The row of five weights is stored with zeros up to a stride of 8. The zeros must not change
    // the weight sum, which stays 1 + 2 + 3 + 4 + 5 = 15.
    ASSERT_EQ(kernel.setKernel(0, 0, 2, 2, 1, five, 1, 0), 1);
    EXPECT_EQ(kernel.weightSum(), 15);
    EXPECT_EQ(kernel.paddedStride(), 8);
    const std::vector<int16_t> padded = {1, 2, 3, 4, 5, 0, 0, 0};
    EXPECT_TRUE(std::ranges::equal(kernel.paddedWeights(), padded));
}

}  // namespace
}  // namespace JQ::Pinsel
