// A uniform opaque layer stays uniform under the camera shake, mirage, motion blur and zoom, in
// every mode and direction: each blur only averages the colour with itself. The camera shake's
// opacity shares are truncated one by one, so it keeps full opacity exactly only where they add
// up (strength 8: shares of 20 and 40 percent, and 1/3 and 2/3 at the edges); elsewhere the colour
// stays and the opacity loses up to 2.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "filters/blurs/blur_commands.h"
#include "tests/filters/blurs/effect_test_picture.h"

TEST(UniformBlurs, UniformOpaqueLayersStayUniform) {
    std::vector<std::unique_ptr<RegionWholeEngine>> engines;
    for (int32_t angle : {0, 45, 90, 200, 333}) {
        engines.push_back(CFilterBlur::apply({{3212, angle, 30, 8}}));
        engines.push_back(CFilterMirrage::apply({{3220, angle, 40, 4, 9, 0}}));
        engines.push_back(CFilterMotionBlur::apply({{3233, 30, angle}}));
    }
    for (int32_t kind : {0, 1})
        for (int32_t angle : {0, 30, -45, 90})
            for (int32_t precision : {0, 1, 2})
                engines.push_back(CFilterDash::apply({{3237, 100, 0, precision, kind, angle}}));
    for (auto& engine : engines) {
        ASSERT_TRUE(engine);
        EffectTestPicture p(45, 38);
        p.fill({12345, 54321, 777}, 0xFFFF);
        EffectProgress quiet;
        engine->renderRegion(p.region(), quiet);
        EXPECT_TRUE(p.uniformResult()) << engine->displayName();
        EXPECT_EQ(p.out(0, 0, 0), 12345);
        EXPECT_EQ(p.out(2, 44, 37), 777);
        EXPECT_EQ(p.outAlpha(20, 20), 0xFFFF);
    }
}

TEST(UniformBlurs, CameraShakeOpacitySharesTruncate) {
    EffectTestPicture p(30, 30);
    p.fill({100, 200, 300}, 0xFFFF);
    auto engine = CFilterBlur::apply({{3212, 90, 99, 5}});  // vertical, distance 2, weights 50/25
    EffectProgress quiet;
    engine->renderRegion(p.region(), quiet);
    for (int32_t y = 0; y < 30; ++y) {
        // 32767 + 16383 + 16383 inside; 43690 + 21845 where one side pixel is outside.
        const uint16_t want = y < 2 || y >= 28 ? 65535 : 65533;
        for (int32_t x = 0; x < 30; ++x) {
            ASSERT_EQ(p.outAlpha(x, y), want) << x << "," << y;
            ASSERT_EQ(p.out(1, x, y), 200);
        }
    }
}
