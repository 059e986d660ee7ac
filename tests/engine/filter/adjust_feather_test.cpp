// Feathering: the engine's softening seam blurs a coverage plane over its grown content.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "convolution_reference.h"
#include "convolution_test_buffers.h"
#include "engine/filter/adjust/feather_mask.h"
#include "engine/filter/convolution/blur_kernel.h"
#include "engine/pinsel/engine_support.h"
#include "engine/pinsel/filter.h"

using namespace pinseltest;

namespace {

using JQ::Pinsel::ConvolutionTest::TestBuffers;

TEST(FeatherMask, BlursTheCoverageLikeTheReferenceAndRestoresTheEngine) {
    // A 128 x 128 plane (whole tiles, so the commit copies the blur exactly) with a lit
    // rectangle and one stray pixel; radius 3 computes every pixel.
    auto plane = coverage(128, 128, 0);
    for (int32_t y = 30; y < 60; ++y)
        for (int32_t x = 20; x < 70; ++x) plane->setPixel({x, y}, 0xFFFF, false);
    plane->setPixel({120, 5}, 0x8000, false);
    const int32_t radius = 3;
    const BlurKernel blur = buildBlurKernelWeights(static_cast<float>(radius));
    TestBuffers ref(128, 128, blur.halfExtent, 1, 1);
    std::fill(ref.coverage.begin(), ref.coverage.end(), 0);
    std::fill(ref.sourceOpacity.begin(), ref.sourceOpacity.end(), 0);
    std::fill(ref.source[0].begin(), ref.source[0].end(), 0);
    for (int32_t y = 0; y < 128; ++y)
        for (int32_t x = 0; x < 128; ++x) {
            ref.coverage[ref.index(x, y)] = ref.sourceOpacity[ref.index(x, y)] = 0xFFFF;
            ref.source[0][ref.index(x, y)] = plane->getPixel({x, y});
        }
    ref.result = ref.source;
    referenceMatrix2(ref, blur.halfExtent, blur.weights, false);

    FBitmap16Bit other(4, 4, 0);
    Engine engine(&other);
    EXPECT_TRUE(featherMaskWith(engine, nullptr, *plane, radius));
    EXPECT_EQ(engine.target, &other);
    // The commit mixes the blur in by its opacity, which the fixed finish may leave at 0xFFFE:
    // there the mix may fall one short of the blur.
    int32_t exact = 0;
    for (int32_t y = 0; y < 128; ++y)
        for (int32_t x = 0; x < 128; ++x) {
            const size_t i = ref.index(x, y);
            const int32_t got = plane->getPixel({x, y}), want = ref.result[0][i];
            if (ref.resultOpacity[i] == 0xFFFF) {
                ++exact;
                ASSERT_EQ(got, want) << x << "," << y;
            } else {
                ASSERT_LE(std::abs(got - want), 1) << x << "," << y;
            }
        }
    EXPECT_GT(exact, 0);
}

TEST(FeatherMask, InstalledAsTheEnginesSeam) {
    installFeatherMaskBlur();
    auto plane = coverage(64, 64, 0);
    plane->setPixel({30, 30}, 0xFFFF, false);
    EXPECT_TRUE(featherMask(nullptr, *plane, 2));
    EXPECT_GT(plane->getPixel({31, 30}), 0);
    EXPECT_LT(plane->getPixel({30, 30}), 0xFFFF);
    auto empty = coverage(64, 64, 0);
    EXPECT_TRUE(featherMask(nullptr, *empty, 10)) << "nothing to soften";
    EXPECT_EQ(empty->getPixel({30, 30}), 0);
    installFeatherMask(nullptr);
}

}  // namespace
