// The weighting pass over buffers and the active and uniform maps of a tile row.
#include <gtest/gtest.h>

#include <vector>

#include "engine/filter/buffered/filter_buff_maps.h"

namespace JQ::Pinsel {
namespace {

struct StepBuffers {
    int64_t stride = 8, rows = 5;
    std::vector<uint16_t> coverage, sourceOpacity, resultOpacity, plane;
    std::vector<const uint16_t*> planes;
    explicit StepBuffers(uint16_t opacity = 0xFFFF) {
        const auto n = static_cast<size_t>(stride * rows);
        coverage.assign(n, 0xFFFF);
        sourceOpacity.assign(n, opacity);
        resultOpacity = sourceOpacity;
        plane.assign(n, 0);
        for (int64_t y = 0; y < rows; ++y)
            for (int64_t x = 4; x < stride; ++x)
                plane[static_cast<size_t>(y * stride + x)] = 0xFFFF;
        planes = {plane.data()};
    }
    WeightingBuffers view() {
        return {stride, rows, coverage.data(), sourceOpacity.data(), resultOpacity.data(), planes};
    }
    uint16_t cov(int64_t x, int64_t y) const {
        return coverage[static_cast<size_t>(y * stride + x)];
    }
};

TEST(FilterBuffMaps, SobelWeightingMarksTheStepOnly) {
    StepBuffers b;
    applyWeighting(b.view(), {3, false, 0xFFFF, {}}, 1, 3);
    for (int64_t y = 1; y <= 3; ++y) {
        EXPECT_EQ(b.cov(1, y), 0) << "flat";
        EXPECT_EQ(b.cov(3, y), 0xFFFF) << "at the step";
        EXPECT_EQ(b.cov(6, y), 0) << "flat";
    }
    EXPECT_EQ(b.cov(3, 0), 0xFFFF);  // the border row is not visited
    // Invert: the blur goes everywhere but the edge.
    StepBuffers inv;
    applyWeighting(inv.view(), {3, true, 0xFFFF, {}}, 1, 3);
    EXPECT_EQ(inv.cov(1, 2), 0xFFFF);
    // Tolerance 0 takes every weight away.
    StepBuffers none;
    applyWeighting(none.view(), {3, false, 0, {}}, 1, 3);
    EXPECT_EQ(none.cov(3, 2), 0);
}

TEST(FilterBuffMaps, SimilarityWeightsBothOpacities) {
    // No reference values (a grey layer): every pixel is fully similar and stays opaque.
    StepBuffers grey;
    applyWeighting(grey.view(), {5, false, 0xFFFF, {}}, 1, 3);
    EXPECT_EQ(grey.sourceOpacity, std::vector<uint16_t>(grey.sourceOpacity.size(), 0xFFFF));
    // Reference black: the white half goes transparent in both opacities, the black half stays.
    StepBuffers b;
    const std::vector<uint16_t> black = {0};
    applyWeighting(b.view(), {5, false, 0xFFFF, black}, 1, 3);
    EXPECT_EQ(b.sourceOpacity[static_cast<size_t>(2 * b.stride + 6)], 0);
    EXPECT_EQ(b.resultOpacity[static_cast<size_t>(2 * b.stride + 6)], 0);
    EXPECT_EQ(b.sourceOpacity[static_cast<size_t>(2 * b.stride + 1)], 0xFFFF);
}

TEST(FilterBuffMaps, ActiveMapFollowsTheWindowOfTileFlags) {
    // 5 x 3 tiles, one margin tile on each side; only tile (row 1, column 3) holds opacity.
    const TileWindow w{5, 3, 1, 1, 1, 1};
    std::vector<uint8_t> flags(15, 0);
    flags[1 * 5 + 3] = 1;
    std::vector<uint8_t> map(5 * 64, 9);
    buildActiveMap(w, flags, 1, map);
    const uint8_t want[5] = {1, 0, 1, 1, 1};  // margin columns keep 1; column 1 is out of reach
    for (int k = 0; k < 5; ++k) EXPECT_EQ(map[static_cast<size_t>(k * 64 + 17)], want[k]) << k;
}

TEST(FilterBuffMaps, UniformMapNeedsOneValueAcrossTheWindow) {
    // 3 x 1 tiles, no margins, two planes (opacity, one channel).
    const TileWindow w{3, 1, 0, 0, 0, 0};
    const std::vector<uint16_t> info = {
        1, 0xFFFF, 1, 7,  // tile 0: uniform in both
        1, 0xFFFF, 0, 0,  // tile 1: channel has samples
        1, 0xFFFF, 1, 7,  // tile 2
    };
    std::vector<uint8_t> map(3 * 64 * 2, 9);
    buildUniformMap(w, info, 2, 0, map);
    EXPECT_EQ(map[0], 1);
    EXPECT_EQ(map[1], 1);
    EXPECT_EQ(map[64 * 2 + 0], 1);
    EXPECT_EQ(map[64 * 2 + 1], 0);
    // With a margin of one tile the window of tile 2 meets tile 1's samples.
    const TileWindow wide{3, 1, 0, 0, 1, 1};
    buildUniformMap(wide, info, 2, 0, map);
    EXPECT_EQ(map[(64 * 1) * 2 + 0], 1);  // opacity 0xFFFF everywhere
    EXPECT_EQ(map[(64 * 1) * 2 + 1], 0);
}

}  // namespace
}  // namespace JQ::Pinsel
