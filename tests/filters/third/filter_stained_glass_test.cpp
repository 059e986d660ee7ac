// The stained glass engine: the leading's half-width and border weights (worked by hand), seeds
// inside their cells, one set of pieces per time value, and a transparent layer becoming an
// opaque black mosaic.

#include <gtest/gtest.h>

#include <cmath>

#include "effect_scene.h"
#include "filters/common/filter_seed_source.h"
#include "filters/third/commands/filter_stained_glass_command.h"

using namespace effecttest;

namespace {

std::unique_ptr<FilterStainedGlassWithData> glassEngine(int32_t cell, int32_t edge, int32_t shift) {
    auto record = CFilterStainedGlass::defaultRecord();
    record.fields[1] = cell;
    record.fields[2] = edge;
    record.fields[3] = shift;
    return CFilterStainedGlass::apply(record);
}

}  // namespace

TEST(FilterStainedGlass, HalfWidthAndBorderWeights) {
    EXPECT_FLOAT_EQ(FilterStainedGlass::halfWidthOf(40, 20), 2.0f);
    EXPECT_FLOAT_EQ(FilterStainedGlass::halfWidthOf(4, 20), 0.6f);
    EXPECT_FLOAT_EQ(FilterStainedGlass::halfWidthOf(40, 0), 0.5f);
    const struct {
        float distance, halfWidth;
        int32_t edge;
        float want;
        bool inside;
    } cases[] = {
        {0.5f, 2.0f, 20, -1.0f, true},  // closer than 1 to the line: leading
        {1.5f, 2.0f, 20, 0.5f, false},  // between 1 and 2: fades in (t = I - 1)
        {2.5f, 2.0f, 20, 1.0f, false},  // beyond the leading
        {0.0f, 0.6f, 20, 0.4f, false},  // thin leading never black
        {1.0f, 0.6f, 20, 1.0f, false},
        {0.25f, 0.5f, 0, 0.75f, false},  // no leading: a one-pixel blend
        {0.75f, 0.5f, 0, 1.0f, false},
    };
    for (const auto& c : cases) {
        bool inside = false;
        EXPECT_FLOAT_EQ(
            FilterStainedGlass::borderWeight(1.0f, c.distance, c.edge, c.halfWidth, inside), c.want)
            << c.distance << " " << c.halfWidth;
        EXPECT_EQ(inside, c.inside);
    }
}

TEST(FilterStainedGlass, SeedsStayInsideTheirCellsAndFollowTheTime) {
    const EffectScene scene(130, 100, 4);
    const auto runAt = [&](int64_t seconds, std::vector<FilterStainedGlass::Seed>* seeds) {
        EffectClock clock(seconds);
        auto engine = glassEngine(30, 20, 1);
        EffectPixels out = scene.run(*engine);
        if (seeds) *seeds = engine->seeds();
        return out;
    };
    std::vector<FilterStainedGlass::Seed> seeds;
    const EffectPixels a = runAt(9, &seeds);
    ASSERT_EQ(seeds.size(), 5u * 4u);  // 130 / 30 = 4 (+1), 100 / 30 = 3 (+1)
    for (size_t i = 0; i < seeds.size(); ++i) {
        const int32_t col = int32_t(i % 5), row = int32_t(i / 5);
        EXPECT_LE(seeds[i].x - col * 30, 28);
        EXPECT_GE(seeds[i].x - col * 30, 0);
        EXPECT_LE(seeds[i].y, std::min(row * 30 + 28, 99));
        EXPECT_GE(seeds[i].y, row * 30);
    }
    EXPECT_EQ(runAt(9, nullptr).colour, a.colour);
    EXPECT_NE(runAt(10, nullptr).colour, a.colour);
}

TEST(FilterStainedGlass, ATransparentLayerBecomesAnOpaqueBlackMosaic) {
    EffectScene scene(60, 50, 5, false, false);
    // A fresh transparent layer: no colour either.
    std::fill(scene.opacity.begin(), scene.opacity.end(), 0);
    std::fill(scene.colour.begin(), scene.colour.end(), Rgb{0, 0, 0});
    EffectClock clock(1);
    for (int32_t shift : {0, 1}) {
        auto engine = glassEngine(12, 20, shift);
        const EffectPixels got = scene.run(*engine);
        for (size_t i = 0; i < got.colour.size(); ++i) {
            ASSERT_EQ(got.opacity[i], 0xFFFF);
            // Black pieces; with the colour shift a black piece only lightens by value.
            if (!shift) {
                ASSERT_EQ(got.colour[i], (Rgb{0, 0, 0}));
            }
        }
    }
}

TEST(FilterStainedGlass, ExtremeCellSizesRun) {
    const EffectScene scene(90, 70, 6);
    EffectClock clock(2);
    for (int32_t cell : {4, 300})
        for (int32_t edge : {0, 100}) {
            auto engine = glassEngine(cell, edge, 1);
            scene.run(*engine);
            EXPECT_FALSE(engine->seeds().empty());
        }
}
