// FilterMatrix2 and the blur against a direct per-pixel reference written from the formulas.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "convolution_reference.h"
#include "convolution_test_buffers.h"
#include "engine/filter/convolution/blur_kernel.h"
#include "engine/filter/convolution/matrix2_kernel.h"

namespace JQ::Pinsel {
namespace {

using ConvolutionTest::referenceMatrix2;
using ConvolutionTest::TestBuffers;

void runRows(Matrix2Kernel& k2, const MatrixKernel& k, TestBuffers& b) {
    k2.begin();
    for (int32_t y = 0; y < b.height; ++y) ASSERT_TRUE(k2.processRow(k, b.row(y), 0));
}

TEST(Matrix2Kernel, BlurAndUnsharpEqualDirectReference) {
    for (float radius : {1.0f, 2.5f, 4.2f}) {
        for (bool unsharp : {false, true}) {
            const BlurKernel blur = buildBlurKernelWeights(radius);
            const int32_t h = blur.halfExtent;
            TestBuffers got(40, 19, h, 3, 9), want(40, 19, h, 3, 9);
            // An opaque, fully covered block so the fixed finish (all weights present) is taken
            // too.
            for (auto* t : {&got, &want})
                for (int32_t y = 0; y < 19; ++y)
                    for (int32_t x = 12; x < 30; ++x)
                        t->coverage[t->index(x, y)] = t->sourceOpacity[t->index(x, y)] = 0xFFFF;
            MatrixKernel k;
            ASSERT_EQ(k.setKernel(h, h, h, h, 1, blur.weights, 1, 0), 2 * h + 1);
            Matrix2Kernel k2;
            k2.unsharp = unsharp;
            runRows(k2, k, got);
            referenceMatrix2(want, h, blur.weights, unsharp);
            EXPECT_EQ(got.result, want.result) << "radius " << radius << " unsharp " << unsharp;
            EXPECT_EQ(got.resultOpacity, want.resultOpacity)
                << "radius " << radius << " unsharp " << unsharp;
        }
    }
}

TEST(Matrix2Kernel, WideKernelsSumInDoublePrecision) {
    std::vector<int16_t> w(9, 5000);  // weight sum 45000 > 32000
    TestBuffers got(20, 10, 1, 2, 4), want(20, 10, 1, 2, 4);
    MatrixKernel k;
    k.setKernel(1, 1, 1, 1, 1, w, 1, 0);
    Matrix2Kernel k2;
    runRows(k2, k, got);
    referenceMatrix2(want, 1, w, false);
    EXPECT_EQ(got.result, want.result);
    EXPECT_EQ(got.resultOpacity, want.resultOpacity);
}

TEST(Matrix2Kernel, UnsharpDarkensByTheDifferenceAgain) {
    // Centre 0x4000 among 0x6000: the blur is lighter, so the pixel moves away from it.
    TestBuffers b(3, 3, 1, 1, 1);
    std::fill(b.coverage.begin(), b.coverage.end(), 0xFFFF);
    std::fill(b.sourceOpacity.begin(), b.sourceOpacity.end(), 0xFFFF);
    std::fill(b.source[0].begin(), b.source[0].end(), 0x6000);
    b.source[0][b.index(1, 1)] = 0x4000;
    b.result = b.source;
    MatrixKernel k;
    const std::vector<int16_t> box(9, 1);
    k.setKernel(1, 1, 1, 1, 2, box, 1, 0);
    Matrix2Kernel k2;
    k2.unsharp = true;
    k2.begin();
    k2.processRow(k, b.row(1), 0);
    const int64_t blur = (8 * 0x6000 + 0x4000) / 9;
    EXPECT_EQ(b.result[0][b.index(1, 1)], 2 * 0x4000 - blur);
    // A flat neighbour equal to its own blur would stay; the edge pixel (1,0) sees fewer cells.
}

TEST(Matrix2Kernel, SpreadingThinsTheKernelForTheGrid) {
    MatrixKernel k;
    const std::vector<int16_t> w = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    k.setKernel(1, 2, 1, 2, 1, w, 1, 0);
    Matrix2Kernel k2;
    k2.stepXMinus1 = 1;
    k2.stepYMinus1 = 1;
    EXPECT_EQ(k2.spreadWeights(k), w);  // mode 2: unchanged
    k2.spreadingMode = 1;
    EXPECT_EQ(k2.spreadWeights(k),
              (std::vector<int16_t>{1, 0, 3, 0, 0, 0, 0, 0, 9, 0, 11, 0, 0, 0, 0, 0}));
    k2.spreadingMode = 0;
    EXPECT_EQ(k2.spreadWeights(k),
              (std::vector<int16_t>{1, 1, 3, 3, 1, 1, 3, 3, 9, 9, 11, 11, 9, 9, 11, 11}));
}

TEST(Matrix2Kernel, CoarseGridInterpolatesBetweenResults) {
    // Identity kernel on a grid of step 3: grid pixels keep their samples, the two between take
    // ((k + 1) B + (n - k) A) / (n + 1); a transparent grid pixel hands over colour and a
    // falling opacity.
    TestBuffers b(7, 4, 0, 1, 1);
    std::fill(b.coverage.begin(), b.coverage.end(), 0xFFFF);
    std::fill(b.sourceOpacity.begin(), b.sourceOpacity.end(), 0xFFFF);
    for (int32_t y = 0; y < 4; ++y) {
        b.source[0][b.index(0, y)] = 300;
        b.source[0][b.index(3, y)] = 900;
        b.source[0][b.index(6, y)] = 1200;
    }
    b.sourceOpacity[b.index(6, 0)] = 0;
    b.result = b.source;
    b.resultOpacity = b.sourceOpacity;
    MatrixKernel k;
    const std::vector<int16_t> one = {1};
    k.setKernel(0, 0, 0, 0, 1, one, 1, 0);
    Matrix2Kernel k2;
    k2.stepXMinus1 = 2;
    k2.stepYMinus1 = 2;
    k2.begin();
    for (int32_t y = 0; y < 4; ++y) k2.processRow(k, b.row(y), 0);
    const auto at = [&](int32_t x, int32_t y) { return b.result[0][b.index(x, y)]; };
    const auto op = [&](int32_t x, int32_t y) { return b.resultOpacity[b.index(x, y)]; };
    EXPECT_EQ(at(1, 0), (1 * 900 + 2 * 300) / 3);
    EXPECT_EQ(at(2, 0), (2 * 900 + 1 * 300) / 3);
    // Grid pixel (6, 0) has no opaque cell: Wc = 0 keeps the source; it reads as transparent.
    EXPECT_EQ(op(6, 0), 0);
    EXPECT_EQ(at(4, 0), 900);
    EXPECT_EQ(op(4, 0), 2 * 0xFFFF / 3);
    EXPECT_EQ(op(5, 0), 1 * 0xFFFF / 3);
    // Rows 1 and 2 come from rows 0 and 3 once row 3 is computed.
    EXPECT_EQ(at(0, 1), 300);
    EXPECT_EQ(op(6, 1), 1 * 0xFFFF / 3);
    EXPECT_EQ(op(6, 2), 2 * 0xFFFF / 3);
}

}  // namespace
}  // namespace JQ::Pinsel
