// FilterMatrix2's row-at-once sums: against the sums written from their definition cell by cell,
// at the 32-bit bound, and (randomised) the whole row kernel against the plain form, which must
// give the same bits for every kernel, grid, channel count and finish.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "convolution_test_buffers.h"
#include "engine/filter/convolution/blur_kernel.h"
#include "engine/filter/convolution/matrix2_kernel.h"
#include "engine/filter/convolution/matrix2_row_sums.h"

namespace JQ::Pinsel {
namespace {

using ConvolutionTest::TestBuffers;

struct Kernel {
    int32_t top, bottom, left, right;
    std::vector<int16_t> weights;
    int32_t width() const { return left + right + 1; }
    int32_t height() const { return top + bottom + 1; }
};

// Sums of grid column g of row y from their definition: per channel w x sample over the cells
// with coverage and opacity, w x opacity over the covered cells, and the weights of each.
std::vector<int64_t> definitionSums(const Kernel& k, const TestBuffers& b, int32_t y, int32_t x) {
    std::vector<int64_t> s(static_cast<size_t>(b.channels) + 3, 0);
    for (int32_t r = 0; r < k.height(); ++r)
        for (int32_t c = 0; c < k.width(); ++c) {
            const int64_t w = k.weights[static_cast<size_t>(r * k.width() + c)];
            const size_t q = b.index(x + c - k.left, y + r - k.top);
            if (b.coverage[q] == 0) continue;
            s[static_cast<size_t>(b.channels)] += w * b.sourceOpacity[q];
            s[static_cast<size_t>(b.channels) + 2] += w;
            if (b.sourceOpacity[q] == 0) continue;
            s[static_cast<size_t>(b.channels) + 1] += w;
            for (int32_t ch = 0; ch < b.channels; ++ch)
                s[static_cast<size_t>(ch)] += w * b.source[static_cast<size_t>(ch)][q];
        }
    return s;
}

// The blur kernel of a radius thinned to a grid step (the Gaussian blur's own form).
Kernel gridBlur(float radius, int32_t step) {
    const BlurKernel b = buildBlurKernelWeights(radius);
    const int32_t h = b.halfExtent, side = 2 * h + 1;
    Kernel k{h, h, h, h, b.weights};
    for (int32_t r = 0; r < side; ++r)
        for (int32_t c = 0; c < side; ++c)
            if (r % step != 0 || c % step != 0) k.weights[static_cast<size_t>(r * side + c)] = 0;
    return k;
}

void expectDefinition(const Kernel& k, int32_t step, TestBuffers& b, const std::string& name) {
    Matrix2RowPlan plan;
    plan.prepare(k.weights, k.height(), k.width(), -k.top, -k.left, step, b.stride);
    ASSERT_TRUE(plan.usable) << name;
    Matrix2RowScratch scratch;
    const int32_t columns = (b.width + step - 1) / step;
    const auto entries = static_cast<size_t>(b.channels) + 3;
    for (int32_t y = 0; y < b.height; ++y) {
        std::vector<int64_t> sums(static_cast<size_t>(columns) * entries, -1);
        matrix2RowSums(plan, b.row(y), step, columns, scratch, sums.data());
        for (int32_t g = 0; g < columns; ++g) {
            const std::vector<int64_t> want = definitionSums(k, b, y, g * step);
            const std::vector<int64_t> got(sums.begin() + static_cast<int64_t>(g * entries),
                                           sums.begin() + static_cast<int64_t>((g + 1) * entries));
            ASSERT_EQ(got, want) << name << " row " << y << " column " << g;
        }
    }
}

TEST(Matrix2RowSums, EqualTheDefinitionAtEveryGridColumn) {
    // The Gaussian blur's grids, an asymmetric kernel with mixed signs and gaps, and a single row.
    struct Case {
        std::string name;
        Kernel k;
        int32_t step, channels;
    };
    const std::vector<Case> cases = {
        {"blur r10 step 2", gridBlur(10.0f, 2), 2, 3},
        {"blur r3 step 1", gridBlur(3.0f, 1), 1, 4},
        {"blur r25 step 3", gridBlur(25.0f, 3), 3, 1},
        {"asymmetric", {2, 0, 1, 2, {1, 2, 0, 3, -4, 5, 6, 0, 7, 8, 9, -10}}, 1, 2},
        {"one row", {0, 0, 3, 1, {2, 0, 2, 7, 0}}, 1, 3},
    };
    for (const Case& c : cases) {
        const int32_t margin = std::max({c.k.top, c.k.bottom, c.k.left, c.k.right}) + 2;
        TestBuffers b(53, 9, margin, c.channels, 3);
        expectDefinition(c.k, c.step, b, c.name);
    }
}

TEST(Matrix2RowSums, ThirtyTwoBitLanesOnlyWhereTheSumsFit) {
    // Weights of magnitude 32768 times 65535 still fit a 32-bit lane: one more and the plan
    // refuses.
    Kernel fits{1, 1, 1, 1, std::vector<int16_t>(9, 3640)};
    fits.weights[4] = 32768 - 8 * 3640;
    Kernel over = fits;
    over.weights[4] += 1;
    Matrix2RowPlan plan;
    plan.prepare(over.weights, 3, 3, -1, -1, 1, 20);
    EXPECT_FALSE(plan.usable);
    plan.prepare(fits.weights, 3, 3, -1, -1, 1, 20);
    EXPECT_TRUE(plan.usable);
    // Every sample, opacity and coverage at its largest.
    TestBuffers b(12, 4, 3, 3, 1);
    for (int32_t y = 0; y < b.height; ++y)
        for (int32_t x = 0; x < b.width; ++x) {
            const size_t i = b.index(x, y);
            b.coverage[i] = b.sourceOpacity[i] = 0xFFFF;
            for (auto& plane : b.source) plane[i] = 0xFFFF;
        }
    expectDefinition(fits, 1, b, "largest");
    // Nonzero columns off one grid phase take the cell-by-cell tables.
    plan.prepare({1, 1, 1}, 1, 3, 0, -1, 2, 20);
    EXPECT_FALSE(plan.usable);
}

// A random kernel: the blur's own at a random radius and grid, or random weights (zeros and
// negatives among them) on random extents.
struct RandomCase {
    Kernel k;
    int32_t step, spreading, divisorMode, divisor, channels;
    bool unsharp;
    std::string name;
};

RandomCase randomCase(std::mt19937& rng) {
    RandomCase c;
    const auto pick = [&](int32_t lo, int32_t hi) {
        return std::uniform_int_distribution<int32_t>(lo, hi)(rng);
    };
    c.channels = pick(1, 4);
    c.unsharp = pick(0, 5) == 0;
    c.step = pick(1, 3);
    c.spreading = pick(1, 2);
    c.divisorMode = pick(1, 2);
    c.divisor = pick(-9, 60);
    if (pick(0, 1) == 0) {
        const float radius = static_cast<float>(pick(1, 160)) / 8.0f;
        const BlurKernel b = buildBlurKernelWeights(radius);
        const int32_t h = b.halfExtent;
        c.k = {h, h, h, h, b.weights};
        c.divisorMode = 1;
        c.name = "blur r" + std::to_string(radius);
    } else {
        c.k = {pick(0, 4), pick(0, 4), pick(0, 4), pick(0, 4), {}};
        const int32_t big = pick(0, 3) == 0 ? 32767 : 40;
        for (int32_t i = 0; i < c.k.width() * c.k.height(); ++i)
            c.k.weights.push_back(static_cast<int16_t>(pick(0, 2) == 0 ? 0 : pick(-big, big)));
        c.name = "random";
    }
    c.name += " step " + std::to_string(c.step) + " spreading " + std::to_string(c.spreading) +
              " channels " + std::to_string(c.channels) + (c.unsharp ? " unsharp" : "");
    return c;
}

void runRows(const RandomCase& c, bool plain, TestBuffers& b) {
    MatrixKernel k;
    ASSERT_EQ(k.setKernel(c.k.top, c.k.bottom, c.k.left, c.k.right, 1, c.k.weights, c.divisorMode,
                          c.divisor),
              c.k.height());
    Matrix2Kernel k2;
    k2.stepXMinus1 = k2.stepYMinus1 = c.step - 1;
    k2.spreadingMode = c.spreading;
    k2.unsharp = c.unsharp;
    k2.incrementalSums = !plain;
    k2.begin();
    for (int32_t y = 0; y < b.height; ++y) ASSERT_TRUE(k2.processRow(k, b.row(y), 0));
}

TEST(Matrix2RowSums, RandomKernelsGiveThePlainFormsBits) {
    std::mt19937 rng(20261215);
    for (int32_t trial = 0; trial < 300; ++trial) {
        const RandomCase c = randomCase(rng);
        const int32_t w = std::uniform_int_distribution<int32_t>(1, 70)(rng);
        const int32_t h = std::uniform_int_distribution<int32_t>(1, 24)(rng);
        const int32_t margin = std::max({c.k.top, c.k.bottom, c.k.left, c.k.right}) + 3;
        const auto seed = static_cast<uint32_t>(rng());
        TestBuffers fast(w, h, margin, c.channels, seed), plain(w, h, margin, c.channels, seed);
        // A third of the pictures opaque and selected everywhere, margins too (the picture runs on
        // past the work area): rows whose opacity and weight sums are the same at every column.
        if (trial % 3 == 0)
            for (TestBuffers* b : {&fast, &plain}) {
                std::mt19937 fill(seed);
                std::fill(b->coverage.begin(), b->coverage.end(), 0xFFFF);
                std::fill(b->sourceOpacity.begin(), b->sourceOpacity.end(), 0xFFFF);
                b->resultOpacity = b->sourceOpacity;
                for (auto& plane : b->source)
                    for (uint16_t& v : plane) v = static_cast<uint16_t>(fill());
                b->result = b->source;
            }
        runRows(c, false, fast);
        runRows(c, true, plain);
        ASSERT_EQ(fast.result, plain.result) << c.name << " trial " << trial;
        ASSERT_EQ(fast.resultOpacity, plain.resultOpacity) << c.name << " trial " << trial;
    }
}

}  // namespace
}  // namespace JQ::Pinsel
