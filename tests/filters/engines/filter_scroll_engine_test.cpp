// The scroll engine on real layers: wrapping mode moves every pixel (colour and opacity) around
// the layer, across tile borders, as a roll does.

#include <gtest/gtest.h>

#include "effect_layer_scene.h"
#include "filters/engines/filter_scroll_engine.h"

using layereffecttest::EffectScene;

TEST(FilterScrollEngine, WrapModeRollsTheWholeLayer) {
    const EffectScene scene(150, 100, 17, false, true);
    struct Case {
        int32_t dx, dy;
    };
    for (const Case& c : {Case{37, -70}, Case{-151, 3}, Case{0, 64}}) {
        FilterScrollWithData f;
        f.kernel().setParams(c.dx, c.dy, kScrollWrap, {0, 0, 0, 0xFFFF});
        std::vector<uint16_t> want;
        for (int32_t y = 0; y < scene.height; ++y)
            for (int32_t x = 0; x < scene.width; ++x) {
                const int32_t u = ((x - c.dx) % scene.width + scene.width) % scene.width;
                const int32_t v = ((y - c.dy) % scene.height + scene.height) % scene.height;
                for (uint16_t s : scene.colour[scene.at(u, v)]) want.push_back(s);
                want.push_back(scene.opacity[scene.at(u, v)]);
            }
        EXPECT_EQ(layereffecttest::visible(scene.run(f)), layereffecttest::visible(want))
            << c.dx << "," << c.dy;
    }
    FilterScrollWithData named;
    EXPECT_STREQ(named.displayName(), "ｽｸﾛｰﾙ");
}
