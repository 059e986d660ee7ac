// The blur and sharpen engines: radius to kernel size and grid steps (with the clamp of radii
// that are not finite or huge), the sharpening kernels, and the edge test on a step: edges only
// softens the step, all but edges leaves it, and the soft filter outside its radius range.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "effect_layer_scene.h"
#include "filters/engines/filter_blur_family.h"

using layereffecttest::EffectScene;

TEST(FilterBlurFamily, RadiusGivesHalfSizeAndGridSteps) {
    struct Case {
        float radius;
        int32_t half, steps;
    };
    const float inf = std::numeric_limits<float>::infinity();
    for (const Case& c :
         {Case{0.5f, 1, 0}, Case{2.0f, 2, 0}, Case{10.0f, 10, 1}, Case{25.0f, 25, 2},
          Case{9.99f, 10, 0}, Case{1e30f, 500, 50}, Case{inf, 500, 50}, Case{-3.0f, 0, 0},
          Case{std::numeric_limits<float>::quiet_NaN(), 0, 0}}) {
        FilterShadingGaussWithData f("ぼかし");
        setFilterBlurRadius(f, c.radius);
        EXPECT_EQ(f.kernel.left(), c.half) << c.radius;
        EXPECT_EQ(f.kernel.top(), c.half) << c.radius;
        EXPECT_EQ(f.grid2.stepXMinus1, c.steps) << c.radius;
        EXPECT_EQ(f.grid2.stepYMinus1, c.steps) << c.radius;
        EXPECT_EQ(f.grid2.spreadingMode, 1);
    }
}

TEST(FilterBlurFamily, EdgeFlagsWidenMarginsAndSharpenKernels) {
    FilterShadingGaussWithData gauss("ぼかし");
    FilterShadingEdgeWithData edge("境界のみぼかし");
    FilterShadingNoEdgeWithData noEdge("境界以外ぼかし");
    for (JQ::Pinsel::FilterOutFocus3* f :
         std::initializer_list<JQ::Pinsel::FilterOutFocus3*>{&gauss, &edge, &noEdge})
        setFilterBlurRadius(*f, 3.0f);
    EXPECT_EQ(gauss.effectiveMargins().left, 3);
    EXPECT_EQ(edge.effectiveMargins().left, 4);
    EXPECT_EQ(noEdge.effectiveMargins().top, 4);
    EXPECT_EQ(edge.invert, 0);
    EXPECT_EQ(noEdge.invert, 1);
    EXPECT_STREQ(noEdge.displayName(), "境界以外ぼかし");

    struct Case {
        int32_t strength;
        int16_t centre;
    };
    for (const Case& c : {Case{0, 23}, Case{3, 17}, Case{7, 9}, Case{9, 23}, Case{-1, 23}}) {
        FilterSharpEdgeWithData f("境界のみシャープ");
        f.setStrength(c.strength);
        ASSERT_EQ(f.kernel.weights().size(), 9u);
        EXPECT_EQ(f.kernel.weights()[4], c.centre) << c.strength;
        for (size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 7u, 8u}) EXPECT_EQ(f.kernel.weights()[i], -1);
        EXPECT_EQ(f.effectiveMargins().right, 2);
    }
}

TEST(FilterBlurFamily, EdgesOnlyAndAllButEdgesSplitAStep) {
    // A vertical step from dark to light in two flat halves: only the step is an edge.
    EffectScene step(40, 20, 1, true, true);
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 40; ++x) {
            const uint16_t v = x < 20 ? 8000 : 56000;
            step.colour[step.at(x, y)] = {v, v, v};
        }
    const auto changedColumns = [&](JQ::Pinsel::FilterOutFocus3& f) {
        setFilterBlurRadius(f, 3.0f);
        const std::vector<uint16_t> got = step.run(f);
        // Columns whose value moved by more than the convolution's rounding.
        std::vector<int32_t> columns;
        for (int32_t x = 0; x < 40; ++x)
            if (std::abs(got[step.at(x, 10) * 4] - step.colour[step.at(x, 10)][0]) > 64)
                columns.push_back(x);
        return columns;
    };
    FilterShadingGaussWithData gauss("ぼかし");
    FilterShadingEdgeWithData edge("境界のみぼかし");
    FilterShadingNoEdgeWithData noEdge("境界以外ぼかし");
    const std::vector<int32_t> all = changedColumns(gauss);
    const std::vector<int32_t> onEdge = changedColumns(edge);
    // The blur reaches at most the radius from the step; its edge-only form the step's pixels.
    EXPECT_FALSE(all.empty());
    for (int32_t x : all) EXPECT_TRUE(x >= 16 && x <= 23) << x;
    EXPECT_FALSE(onEdge.empty());
    for (int32_t x : onEdge) EXPECT_TRUE(x >= 18 && x <= 21) << x;
    EXPECT_TRUE(changedColumns(noEdge).empty());
}

TEST(FilterBlurFamily, SoftRadiusOutsideItsRangeAsksNothingAndChangesNothing) {
    const EffectScene scene(30, 20, 8);
    for (int32_t radius : {-1, 1001}) {
        FilterSoftFocus f(radius);
        JQ::Pinsel::FilterMargins m;
        f.margins(m);
        EXPECT_EQ(m.top, 0);
        EXPECT_EQ(m.left, 0);
        EXPECT_EQ(layereffecttest::visible(scene.run(f)),
                  layereffecttest::visible(scene.samplesAsIs()));
    }
    FilterSoftFocus in(4);
    JQ::Pinsel::FilterMargins m;
    in.margins(m);
    EXPECT_EQ(m.bottom, 4);
    EXPECT_EQ(m.commitMode, 2);
}
