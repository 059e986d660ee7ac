// The round blur kernel against its formula, written here from scratch.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/filter/convolution/blur_kernel.h"

namespace JQ::Pinsel {
namespace {

// The centre weighs s, and the weight falls to 1 at d = r and to 0 beyond it. For s = 32 the rim
// gives 31 x exp(-4.5) + 0.001 = 0.345, truncated to 0, plus 1. The two early returns also keep r
// = 0 out of the division.
int32_t referenceFalloff(double d, double r, int32_t s) {
    if (d > r) return 0;
    if (d == 0) return s;
    return static_cast<int32_t>((s - 1) * std::exp(-4.5 * d * d / (r * r)) + 0.001) + 1;
}

// i and j are distances from the centre and must not be negative, so that the sub-samples run
// outwards, from i to i + 0.9. Up to h = 4 a cell averages 100 points; larger kernels sample it
// once.
int32_t referenceWeight(int32_t i, int32_t j, int32_t h, double r, int32_t s) {
    if (i == 0 && j == 0) return s;
    if (h > 4) return referenceFalloff(std::sqrt(double(i * i + j * j)), r, s);
    int32_t sum = 0;
    for (int a = 0; a < 10; ++a)
        for (int b = 0; b < 10; ++b) {
            const double x = i + 0.1 * a, y = j + 0.1 * b;
            // Each sample is truncated to a whole weight before it is added, so averaging in
            // doubles would give other values.
            sum += referenceFalloff(std::sqrt(x * x + y * y), r, s);
        }
    return sum / 100;
}

TEST(BlurKernel, ExtentAndScaleFollowTheRadius) {
    struct Row {
        float radius;
        int32_t h, scale;
    };
    // The extent is the radius rounded up: 2.5 gives 3, a side of 2 x 3 + 1 = 7 and 49 weights.
    // Radius 0 still keeps one cell.
    for (Row row : {Row{2.0f, 2, 32}, Row{2.5f, 3, 16}, Row{4.2f, 5, 10}, Row{5.0f, 5, 10},
                    Row{0.5f, 1, 32}, Row{0.0f, 0, 32}, Row{10.0f, 10, 10}}) {
        const BlurKernel k = buildBlurKernelWeights(row.radius);
        EXPECT_EQ(k.halfExtent, row.h) << row.radius;
        EXPECT_EQ(k.scale, row.scale) << row.radius;
        ASSERT_EQ(k.weights.size(), static_cast<size_t>((2 * row.h + 1) * (2 * row.h + 1)));
    }
}

TEST(BlurKernel, WeightsMatchTheFormulaInEveryQuadrant) {
    for (float radius : {1.0f, 2.0f, 2.5f, 3.7f, 4.2f, 5.0f, 7.5f, 10.0f}) {
        const BlurKernel k = buildBlurKernelWeights(radius);
        const int32_t h = k.halfExtent, side = 2 * h + 1;
        for (int32_t y = 0; y < side; ++y)
            for (int32_t x = 0; x < side; ++x)
                ASSERT_EQ(k.weights[static_cast<size_t>(y * side + x)],
                          referenceWeight(std::abs(x - h), std::abs(y - h), h, radius, k.scale))
                    << "radius " << radius << " cell " << x << "," << y;
    }
}

TEST(BlurKernel, OutOfRangeRadiiAreClampedFirst) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Row {
        float in, out;
    };
    for (Row row : {Row{-3.0f, 0.0f}, Row{600.0f, 500.0f}, Row{inf, 500.0f}, Row{-inf, 0.0f},
                    Row{std::numeric_limits<float>::quiet_NaN(), 0.0f}, Row{250.0f, 250.0f}}) {
        EXPECT_EQ(clampBlurRadius(row.in), row.out) << row.in;
    }
    EXPECT_EQ(buildBlurKernelWeights(inf).halfExtent, 500);
}

}  // namespace
}  // namespace JQ::Pinsel
