// Weights of the buffered filters: the sample product, the tolerance stretch, the edge
// operators and the reference-colour similarity.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/filter/buffered/filter_buff_weighting.h"

namespace JQ::Pinsel {
namespace {

TEST(FilterBuffWeighting, SampleProductAndStretch) {
    EXPECT_EQ(sampleProduct(0xFFFF, 0xFFFF), 0xFFFF);
    EXPECT_EQ(sampleProduct(0xFFFF, 0x1234), 0x1233);  // (0xFFFF x 0x1234) >> 16 truncates
    EXPECT_EQ(sampleProduct(0x8000, 0x8000), 0x4000);
    EXPECT_EQ(sampleProduct(0, 0xFFFF), 0);

    struct Row {
        uint16_t v, t, want;
        const char* why;
    };
    const Row rows[] = {
        {0x1234, 0xFFFF, 0x1234, "0xFFFF leaves weights"},
        {0xFFFF, 0, 0, "tolerance 0 kills every weight"},
        {0x8000, 0, 0, "tolerance 0 kills every weight"},
        {0xBFFF, 0x4000, 0, "0x4000: up to 0xBFFF gives 0"},
        {0xC000, 0x4000, 3, "d = 1: 65535 / 0x4000 truncated"},
        {0xDFFF, 0x4000, static_cast<uint16_t>(0x2000u * 65535u / 0x4000u), "half way"},
        {0xFFFF, 0x4000, 0xFFFF, "d >= t"},
        // t >= 0x8000 goes through the reciprocal 0xFFFF0000 / t truncated to 16 bits.
        {0x9000, 0x9000,
         static_cast<uint16_t>(0x2001 +
                               ((0x2001u * static_cast<uint16_t>(0xFFFF0000u / 0x9000)) >> 16)),
         "reciprocal path"},
    };
    for (const Row& r : rows) EXPECT_EQ(stretchWeight(r.v, r.t), r.want) << r.why;
}

// Neighbourhood rows NW N NE / W C E / SW S SE.
Neighbourhood cells(std::initializer_list<int32_t> v) {
    Neighbourhood n{};
    std::copy(v.begin(), v.end(), n.begin());
    return n;
}

TEST(FilterBuffWeighting, EdgeOperators) {
    const Neighbourhood flat = cells({500, 500, 500, 500, 500, 500, 500, 500, 500});
    const Neighbourhood step = cells({0, 0, 0xFFFF, 0, 0, 0xFFFF, 0, 0, 0xFFFF});
    for (MaskMode mode :
         {MaskMode::prewitt, MaskMode::roberts, MaskMode::sobel, MaskMode::forwardDifference})
        EXPECT_EQ(edgeOperator(mode, flat), 0);
    EXPECT_EQ(edgeOperator(MaskMode::sobel, step), 0xFFFF);
    EXPECT_EQ(edgeOperator(MaskMode::none, step), 0);

    // Small values so nothing clamps: each operator against its formula written out.
    const Neighbourhood n = cells({10, 20, 35, 7, 11, 40, 3, 90, 12});
    const double sobelX = 2 * (40 - 7) + 35 + 12 - 10 - 3,
                 sobelY = 2 * (90 - 20) + 3 + 12 - 10 - 35;
    EXPECT_EQ(edgeOperator(MaskMode::sobel, n),
              static_cast<int>(std::sqrt(sobelX * sobelX + sobelY * sobelY)));
    EXPECT_EQ(edgeOperator(MaskMode::roberts, n),
              static_cast<int>(std::sqrt(double((40 - 90) * (40 - 90) + (11 - 12) * (11 - 12)))));
    EXPECT_EQ(edgeOperator(MaskMode::forwardDifference, n),
              static_cast<int>(std::sqrt(double((11 - 90) * (11 - 90) + (11 - 40) * (11 - 40)))));
    // The eight compass masks spelt out as 3 x 3 grids.
    const int masks[8][9] = {
        {1, 1, 1, 1, -2, 1, -1, -1, -1}, {1, 1, 1, -1, -2, 1, -1, -1, 1},
        {-1, 1, 1, -1, -2, 1, -1, 1, 1}, {-1, -1, 1, -1, -2, 1, 1, 1, 1},
        {-1, -1, -1, 1, -2, 1, 1, 1, 1}, {1, -1, -1, 1, -2, -1, 1, 1, 1},
        {1, 1, -1, 1, -2, -1, 1, 1, -1}, {1, 1, 1, 1, -2, -1, 1, -1, -1},
    };
    int best = 0;
    for (const auto& m : masks) {
        int s = 0;
        for (int i = 0; i < 9; ++i) s += m[i] * n[static_cast<size_t>(i)];
        best = std::max(best, s);
    }
    EXPECT_EQ(edgeOperator(MaskMode::prewitt, n), best);
    EXPECT_GT(best, 0);
}

TEST(FilterBuffWeighting, SimilarityToTheReference) {
    const std::vector<uint16_t> white = {0xFFFF, 0xFFFF, 0xFFFF};
    EXPECT_EQ(similarityWeight(white, white), 0xFFFF);
    // No reference values (a grey layer against nothing): every pixel counts as similar.
    EXPECT_EQ(similarityWeight(white, {}), 0xFFFF);
    const std::vector<uint16_t> black = {0, 0, 0};
    EXPECT_EQ(similarityWeight(black, white), 0);
    // Written out: minP 100, maxP 300, minR 0, maxR 200, V from |(p - minP) - (r - minR)|.
    const std::vector<uint16_t> p = {100, 300, 200}, r = {0, 200, 150};
    const int v = std::min({0xFFFF - 0, 0xFFFF - 0, 0xFFFF - 50});
    EXPECT_EQ(similarityWeight(p, r),
              sampleProduct(0xFFFF - 100, sampleProduct(0xFFFF - 100, static_cast<uint16_t>(v))));
}

}  // namespace
}  // namespace JQ::Pinsel
