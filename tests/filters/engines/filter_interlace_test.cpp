// Interlace on real layers with selections against a per-pixel reference of both parities and
// both methods, and the two-row copy case.

#include <gtest/gtest.h>

#include <algorithm>

#include "effect_layer_scene.h"
#include "filters/engines/filter_interlace.h"

using layereffecttest::EffectScene;

namespace {

// The scene's rows as the engine sees them, replaced row by row from the top. Rows of the other
// parity never change, so every replaced row reads original rows (or, at the top and bottom,
// its own copy).
std::vector<uint16_t> interlaceReference(const EffectScene& s, int32_t parity, bool average) {
    std::vector<uint16_t> out = s.samplesAsIs();
    const auto value = [&](int32_t x, int32_t y, size_t c) -> uint32_t {
        return c < 3 ? s.colour[s.at(x, y)][c] : s.opacity[s.at(x, y)];
    };
    for (int32_t y = 0; y < s.height; ++y) {
        if (y % 2 != parity) continue;
        for (int32_t x = 0; x < s.width; ++x) {
            if (!s.selected(x, y)) continue;
            for (size_t c = 0; c < 4; ++c) {
                uint32_t v = value(x, y, c);
                if (!average) {
                    v = value(x, parity == 0 ? y + 1 : y - 1, c);
                } else if (c < 3) {
                    const int32_t above = y == 0 ? y : y - 1;
                    const int32_t below = y == s.height - 1 ? y : y + 1;
                    uint32_t sum = 0, n = 0;
                    for (int32_t u = std::max(0, x - 1); u <= std::min(s.width - 1, x + 1); ++u) {
                        sum += value(u, above, c) + value(u, below, c);
                        n += 2;
                    }
                    v = sum / n;
                }
                out[s.at(x, y) * 4 + c] = static_cast<uint16_t>(v);
            }
        }
    }
    return out;
}

}  // namespace

TEST(FilterInterlace, EqualsPerPixelReferenceWithSelections) {
    // Odd height: with parity 1 the last row is replaced too (its own copy below it); even
    // parity never reaches past the last row.
    struct Case {
        int32_t width, height, baseLine, method;
    };
    for (const Case& c : {Case{150, 101, 1, 0}, Case{150, 100, 0, 0}, Case{150, 100, 0, 1},
                          Case{150, 100, 1, 1}, Case{1, 70, 0, 0}, Case{2, 70, 1, 0}}) {
        const EffectScene scene(c.width, c.height, 7);
        FilterInterlaceWithData f(c.baseLine, c.method);
        EXPECT_EQ(layereffecttest::visible(scene.run(f)),
                  layereffecttest::visible(interlaceReference(scene, c.baseLine, c.method == 0)))
            << c.width << "x" << c.height << " base " << c.baseLine << " method " << c.method;
    }
}

TEST(FilterInterlace, CopyOnTwoRowsCopiesTheSecondRow) {
    EffectScene scene(5, 2, 3, false, true);
    FilterInterlaceWithData f(0, 1);
    const std::vector<uint16_t> got = scene.run(f);
    for (int32_t x = 0; x < 5; ++x)
        for (size_t c = 0; c < 4; ++c) {
            EXPECT_EQ(got[scene.at(x, 0) * 4 + c], got[scene.at(x, 1) * 4 + c]) << x;
            EXPECT_EQ(got[scene.at(x, 1) * 4 + c], scene.samplesAsIs()[scene.at(x, 1) * 4 + c]);
        }
    EXPECT_STREQ(f.displayName(), "インタレース");
}
