// Edge emphasis: the value table around the middle grey, 64-bit strengths, and on a real layer
// only selected opaque pixels change.

#include <gtest/gtest.h>

#include <climits>

#include "effect_layer_scene.h"
#include "filters/engines/filter_edge_contrast.h"

using layereffecttest::EffectScene;

TEST(FilterEdgeContrast, ValueTable) {
    struct Case {
        uint16_t v;
        int32_t strength;
        uint16_t want;
    };
    // The wanted values follow v + (v - 32768) * strength / 256, clamped to 0..65535. 40000 at 256
    // gives 40000 + 7232 = 47232, and at -128 it gives 40000 - 3616 = 36384. 49152 at 256 lands on
    // 65536, one past the top. The INT32_MIN row multiplies -12768 by -2^31, which needs 64 bits.
    for (const Case& c :
         {Case{49152, 256, 65535}, Case{16384, 256, 0}, Case{40000, 256, 47232},
          Case{12345, 0, 12345}, Case{65535, 0, 65535}, Case{0, 0, 0},
          Case{32768, INT32_MAX, 32768}, Case{32769, INT32_MAX, 65535}, Case{32767, INT32_MAX, 0},
          Case{40000, -256, 32768}, Case{40000, -128, 36384}, Case{30000, -128, 31384},
          Case{20000, INT32_MIN, 65535}})
        EXPECT_EQ(edgeEmphasisValue(c.v, c.strength), c.want) << c.v << " " << c.strength;
}

TEST(FilterEdgeContrast, ChangesSelectedOpaquePixelsOnly) {
    const EffectScene scene(100, 70, 4);
    FilterOutlineEmphasisWithData f(100);
    std::vector<uint16_t> want = scene.samplesAsIs();
    for (int32_t y = 0; y < scene.height; ++y)
        for (int32_t x = 0; x < scene.width; ++x) {
            const size_t i = scene.at(x, y);
            // Skipped pixels keep the scene's own samples in want, so any change to an unselected
            // one fails. Partly transparent pixels are expected to change like opaque ones.
            if (!scene.selected(x, y) || scene.opacity[i] == 0) continue;
            for (size_t c = 0; c < 3; ++c)
                want[i * 4 + c] = edgeEmphasisValue(scene.colour[i][c], 100);
        }
    EXPECT_EQ(layereffecttest::visible(scene.run(f)), layereffecttest::visible(want));
    JQ::Pinsel::FilterMargins m;
    f.margins(m);
    EXPECT_EQ(m.left, 2);  // one pixel and the extra-margin pixel
    EXPECT_STREQ(f.displayName(), "エッジ強調");
}
