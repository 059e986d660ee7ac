// The woodcut engine with a known generator state: decisions and grain against a reference that
// draws from its own copy of the generator (smoothing off), the grain values with black ink, and
// equal runs from equal states.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

#include "effect_scene.h"
#include "filters/common/runtime_random.h"
#include "filters/third/commands/filter_woodcut_command.h"

using namespace effecttest;

namespace {

// The state relies on unsigned 32-bit wraparound, and a draw is bits 16 to 30 of the new state, so
// 0..32767. From state 1 the next state is 2745024 and the draw 41. The constants and the shift
// must equal the engine's generator, or the sequences part at the first pixel.
struct WoodcutDraws {
    uint32_t state;
    int32_t next() {
        state = state * 214013u + 2531011u;
        return int32_t((state >> 16) & 0x7FFF);
    }
};

EffectPixels woodcutReference(const EffectScene& s, int32_t r, int32_t t, Rgb ink, uint32_t state) {
    WoodcutDraws draws{state};
    // q is the diagonal step that puts the corner points at about distance r: r = 8 gives 5.66 +
    // 0.5, cut to 6. With r = 1, half is 0, so the last four offsets hit the pixel itself and add
    // nothing to the sum.
    const int32_t q = int32_t(std::sin(0.785398175) * r + 0.5), half = r / 2;
    const auto lum = [&](int32_t x, int32_t y) {
        x = std::clamp(x, 0, s.width - 1);
        y = std::clamp(y, 0, s.height - 1);
        // A transparent point counts as white. The weights below add up to 256, so opaque white
        // also gives exactly 65535 and the two cannot be told apart.
        if (s.opacity[s.at(x, y)] == 0) return 65535;
        const Rgb& c = s.colour[s.at(x, y)];
        return (76 * c[0] + 151 * c[1] + 29 * c[2]) >> 8;
    };
    const int32_t offsets[12][2] = {{q, -q},   {-q, -q},   {-q, q},   {q, q},
                                    {r, 0},    {-r, 0},    {0, r},    {0, -r},
                                    {half, 0}, {-half, 0}, {0, half}, {0, -half}};
    EffectPixels out = s;
    const int32_t rows = (s.height + r - 1) / r * r;  // the last band's rows past the end draw too
    for (int32_t y = 0; y < rows; ++y)
        for (int32_t x = 0; x < s.width; ++x) {
            const int32_t e = lum(x, y);
            int64_t sum = 0;
            for (const auto& o : offsets) sum += e - lum(x + o[0], y + o[1]);
            // A pixel clearly darker than its surroundings is inked and a clearly brighter one is
            // not; between -t and t its own brightness decides. With roughness 3, t is 9216, an
            // average difference of 768 for each of the twelve points.
            const bool inked = sum < -t || (sum <= t && e <= 32768);
            uint32_t d;
            if (inked)
                d = draws.next() % 2 ? 0 : (draws.next() % 2 ? 2048 : 4096);
            else
                d = draws.next() % 2 ? 65535 : (draws.next() % 2 ? 63488 : 61440);
            if (y >= s.height) continue;
            // The grain d fades the ink towards white: 0 leaves the pure ink, 65535 gives white,
            // and d = 2048 with ink 6400 gives 2048 + 6199 = 8247. The product is at most 65535 x
            // 65535, which still fits 32 unsigned bits.
            for (size_t c = 0; c < 3; ++c)
                out.colour[s.at(x, y)][c] = uint16_t(d + (65535u - d) * ink[c] / 65535u);
        }
    return out;
}

EffectPixels woodcutRun(const EffectScene& scene, int32_t r, int32_t roughness, Rgb ink,
                        uint32_t state, bool smoothing) {
    auto record = CFilterWoodcut::defaultRecord();
    record.fields[1] = r;
    record.fields[2] = roughness;
    setRecordColourAt(record.fields, 4, {ink[0], ink[1], ink[2], 0xFFFF});
    auto engine = CFilterWoodcut::apply(record);
    engine->smoothing = smoothing;
    // The generator is seeded last, after the engine is built and set up, so that the run starts
    // from exactly this state.
    seedRuntimeRandom(state);
    return scene.run(*engine);
}

}  // namespace

TEST(FilterWoodcut, DecisionsAndGrainMatchTheReference) {
    const EffectScene scene(70, 67, 12);
    const Rgb ink{6400, 2560, 3840};
    for (auto [r, roughness] : {std::pair{8, 3}, std::pair{15, 15}, std::pair{1, 50}}) {
        const EffectPixels got = woodcutRun(scene, r, roughness, ink, 777, false);
        EXPECT_EQ(
            effectMismatches(scene, got, woodcutReference(scene, r, roughness * 3072, ink, 777)), 0)
            << r << " " << roughness;
    }
}

TEST(FilterWoodcut, BlackInkGivesSixGrainValues) {
    const EffectScene scene(40, 40, 3);
    const EffectPixels got = woodcutRun(scene, 5, 10, {0, 0, 0}, 1, false);
    std::set<uint16_t> seen;
    for (size_t i = 0; i < got.colour.size(); ++i)
        if (scene.selection[i] == 0xFFFF && got.opacity[i] != 0) seen.insert(got.colour[i][0]);
    EXPECT_EQ(seen, (std::set<uint16_t>{0, 2048, 4096, 61440, 63488, 65535}));
}

TEST(FilterWoodcut, EqualStatesGiveEqualPictures) {
    const EffectScene scene(50, 90, 4);
    const EffectPixels a = woodcutRun(scene, 6, 5, {100, 200, 300}, 99, true);
    const EffectPixels b = woodcutRun(scene, 6, 5, {100, 200, 300}, 99, true);
    // The state is the only change from the other two runs, so the difference must come from the
    // draws.
    const EffectPixels c = woodcutRun(scene, 6, 5, {100, 200, 300}, 100, true);
    EXPECT_EQ(a.colour, b.colour);
    EXPECT_NE(a.colour, c.colour);
}
