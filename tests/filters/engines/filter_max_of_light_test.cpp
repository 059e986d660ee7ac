// Brightness maximum and minimum on real layers against a direct per-pixel maximum (minimum) over
// the selected pixels within r rows and columns, across 32-row bands and 64-pixel tiles.

#include <gtest/gtest.h>

#include <algorithm>

#include "effect_layer_scene.h"
#include "filters/engines/filter_max_of_light.h"

using layereffecttest::EffectScene;

namespace {

std::vector<uint16_t> extremesReference(const EffectScene& s, bool minimum, int32_t r) {
    // Extremes are read from the scene and written to this copy, so a replaced pixel never feeds
    // its neighbours, and opacity and unselected pixels stay as they were.
    std::vector<uint16_t> out = s.samplesAsIs();
    for (int32_t y = 0; y < s.height; ++y)
        for (int32_t x = 0; x < s.width; ++x) {
            if (!s.selected(x, y)) continue;
            // Channels are searched separately, so one result can combine red from one neighbour
            // with blue from another.
            for (size_t c = 0; c < 3; ++c) {
                // The pixel itself is selected here, so the search has a valid start even when no
                // neighbour is selected.
                uint16_t best = s.colour[s.at(x, y)][c];
                for (int32_t v = std::max(0, y - r); v <= std::min(s.height - 1, y + r); ++v)
                    for (int32_t u = std::max(0, x - r); u <= std::min(s.width - 1, x + r); ++u) {
                        // Only selection excludes a neighbour. Its opacity is not consulted, so
                        // the colour under a fully transparent pixel still counts.
                        if (!s.selected(u, v)) continue;
                        const uint16_t e = s.colour[s.at(u, v)][c];
                        best = minimum ? std::min(best, e) : std::max(best, e);
                    }
                out[s.at(x, y) * 4 + c] = best;
            }
        }
    return out;
}

}  // namespace

TEST(FilterMaxOfLight, EqualsDirectExtremesOverSelectedPixels) {
    // 150 x 140: bands of 32 rows end inside tiles, tiles end inside bands, partial edge tiles.
    const EffectScene scene(150, 140, 21);
    for (int32_t mode : {FilterMaxOfLight::kMaximum, FilterMaxOfLight::kMinimum})
        for (int32_t range : {1, 5, 10}) {
            FilterMaxOfLightWithData f(mode, range);
            EXPECT_EQ(layereffecttest::visible(scene.run(f)),
                      layereffecttest::visible(
                          extremesReference(scene, mode == FilterMaxOfLight::kMinimum, range)))
                << "mode " << mode << " range " << range;
        }
}

TEST(FilterMaxOfLight, RangeOneGrowsAWhitePixelToASquareAndMinimumKeepsWhite) {
    EffectScene dot(9, 9, 1, true, true);
    for (auto& c : dot.colour) c = {0, 0, 0};
    dot.colour[dot.at(4, 4)] = {0xFFFF, 0xFFFF, 0xFFFF};
    FilterMaxOfLightWithData grow(FilterMaxOfLight::kMaximum, 1);
    const std::vector<uint16_t> got = dot.run(grow);
    for (int32_t y = 0; y < 9; ++y)
        for (int32_t x = 0; x < 9; ++x) {
            const bool inSquare = std::abs(x - 4) <= 1 && std::abs(y - 4) <= 1;
            // Red alone is checked, at offset 0 of the four samples per pixel; the dot and its
            // surroundings are grey.
            EXPECT_EQ(got[dot.at(x, y) * 4], inSquare ? 0xFFFF : 0) << x << "," << y;
        }

    EffectScene white(9, 9, 1, true, true);
    for (auto& c : white.colour) c = {0xFFFF, 0xFFFF, 0xFFFF};
    FilterMaxOfLightWithData shrink(FilterMaxOfLight::kMinimum, 3);
    // Neighbours beyond the layer must not count as black, or the minimum would darken the border.
    // Every opacity is 0xFFFF here, so the samples compare directly, without visible().
    EXPECT_EQ(white.run(shrink), white.samplesAsIs());
}

TEST(FilterMaxOfLight, ClampsTheRangeAndNamesBothModesAlike) {
    // Ranges are clamped to 1..10: -4 and 0 become 1, 11 becomes 10. The top margin follows the
    // clamped radius, while the bottom margin stays at 32 for each range.
    for (auto [range, want] : {std::pair{-4, 1}, {0, 1}, {1, 1}, {10, 10}, {11, 10}}) {
        FilterMaxOfLightWithData f(FilterMaxOfLight::kMinimum, range);
        EXPECT_EQ(f.radius, want) << range;
        JQ::Pinsel::FilterMargins m;
        f.margins(m);
        EXPECT_EQ(m.top, want);
        EXPECT_EQ(m.bottom, 32);
        EXPECT_EQ(m.rowStep, 32);
        EXPECT_STREQ(f.displayName(), "明るさの最大値");
    }
}
