// The plaster engine against a per-pixel reference written from its formulas (posterised
// luminance, the five samples above, the shading), on a random picture with transparency and a
// selection, and the values of one level on flat pictures.

#include <gtest/gtest.h>

#include <algorithm>

#include "effect_scene.h"
#include "filters/third/commands/filter_bumpy_command.h"

using namespace effecttest;

namespace {

// Builds the expected picture for all pixels, selected or not; effectMismatches later takes the
// scene's own values where the selection is off. Each pixel is compared with five samples above
// it, and only a brighter surrounding there darkens it.
EffectPixels bumpyReference(const EffectScene& s, int32_t levels, int32_t d) {
    // 327675 is 5 * 65535, so k1 is the total difference when all five samples lie one level above
    // the pixel.
    const int32_t k1 = 327675 / levels;
    const float step = 65535.0f / float(levels + 1), scale = 65535.0f / float(levels);
    const auto P = [&](int32_t x, int32_t y) -> int32_t {
        // Coordinates outside the picture repeat the edge pixel, so the top rows can sample above
        // row 0.
        x = std::clamp(x, 0, s.width - 1);
        y = std::clamp(y, 0, s.height - 1);
        if (s.opacity[s.at(x, y)] == 0) return 0;
        const Rgb& c = s.colour[s.at(x, y)];
        const int32_t lum = (76 * c[0] + 151 * c[1] + 29 * c[2]) >> 8;
        // With 4 levels, step is 13107 and scale 16383.75: luminance 40000 falls in level 3 and
        // becomes 49151. Luminance 65535 reaches level 5, whose value of about 81918 is brought
        // back to 65535 by the next line.
        const int32_t v = int32_t(float(int32_t(float(lum) / step)) * scale);
        return v > 65280 ? 65535 : v;
    };
    // The copy takes only the EffectPixels part of the scene, so opacity is kept and the selection
    // is dropped.
    EffectPixels out = s;
    for (int32_t y = 0; y < s.height; ++y)
        for (int32_t x = 0; x < s.width; ++x) {
            const int32_t g = P(x, y);
            int32_t o = g > 0 ? 65535 : 40960;
            if (g != 65535) {
                const int32_t v = 5 * g - P(x, y - d) - P(x, y - d - 1) - P(x - d, y - d - 2) -
                                  P(x + d, y - d - 2) - P(x, y - d - 3);
                // The cap of 40960 applies to every shaded pixel. With 4 levels and g = 49151, two
                // white samples give v = -32768 and a result of 39320; one gives 52427, which is
                // capped. A positive v leaves the base value alone.
                if (v < 0) o = std::clamp(int32_t(v * 65535.0 / k1 + 65535.0), 0, 40960);
            }
            out.colour[s.at(x, y)] = {uint16_t(o), uint16_t(o), uint16_t(o)};
        }
    return out;
}

}  // namespace

TEST(FilterBumpy, MatchesTheReference) {
    const EffectScene scene(75, 83, 21);
    for (auto [levels, distance] : {std::pair{4, 1}, std::pair{1, 10}, std::pair{9, 3}}) {
        auto record = CFilterBumpy::defaultRecord();
        // Fields 1 and 2 carry levels and distance; the others keep their defaults.
        record.fields[1] = levels;
        record.fields[2] = distance;
        auto engine = CFilterBumpy::apply(record);
        const EffectPixels got = scene.run(*engine);
        EXPECT_EQ(effectMismatches(scene, got, bumpyReference(scene, levels, distance)), 0)
            << levels << " " << distance;
    }
}

TEST(FilterBumpy, OneLevelOnFlatPictures) {
    const struct {
        uint16_t grey, want;
    } cases[] = {
        {32767, 40960},  // below the middle: level 0
        {32768, 65535},  // from the middle on: white
        {65535, 65535},
    };
    for (const auto& c : cases) {
        // The two false arguments give an opaque, fully selected picture, so the tested pixel
        // depends on the grey alone.
        EffectScene scene(20, 20, 1, false, false);
        for (auto& p : scene.colour) p = {c.grey, c.grey, c.grey};
        auto record = CFilterBumpy::defaultRecord();
        record.fields[1] = 1;
        auto engine = CFilterBumpy::apply(record);
        const EffectPixels got = scene.run(*engine);
        // With one level, step is 32767.5, so 32767 falls in level 0 and 32768 in level 1. All
        // samples equal the pixel on a flat picture, so v is 0 and no shading is added.
        EXPECT_EQ(got.colour[got.at(10, 10)], (Rgb{c.want, c.want, c.want})) << c.grey;
    }
}

TEST(FilterBumpy, TransparentPixelsCountAsBlack) {
    // White above black: under opaque white the black row is shaded to 0; under transparent
    // white (level 0, like black) it stays 40960.
    for (auto [topOpacity, want] : {std::pair<uint16_t, uint16_t>{0xFFFF, 0}, {0, 40960}}) {
        EffectScene scene(20, 20, 1, false, false);
        for (int32_t y = 0; y < 20; ++y)
            for (int32_t x = 0; x < 20; ++x) {
                const uint16_t v = y < 10 ? 65535 : 0;
                scene.colour[scene.at(x, y)] = {v, v, v};
                scene.opacity[scene.at(x, y)] = y < 10 ? topOpacity : 0xFFFF;
            }
        auto record = CFilterBumpy::defaultRecord();
        record.fields[1] = 1;
        auto engine = CFilterBumpy::apply(record);
        const EffectPixels got = scene.run(*engine);
        // All five samples lie in the upper half. Opaque white makes v = -327675, which equals -k1
        // at one level, and the result is 0.
        EXPECT_EQ(got.colour[got.at(10, 10)], (Rgb{want, want, want})) << topOpacity;
        // Even one white sample would leave 40960 here, because 65535 - 13107 = 52428 is capped;
        // two would show as 39321.
        EXPECT_EQ(got.colour[got.at(10, 15)], (Rgb{40960, 40960, 40960}));
    }
}
