// Add noise against a model written here (the generator x 214013 + 2531011, bits 16..30, seeded
// with the band number and 13 draws discarded per band of 32 rows), on real layers with
// selections; runs on fresh threads repeat exactly (preview equals the final run).

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "effect_layer_scene.h"
#include "filters/common/runtime_random.h"
#include "filters/engines/filter_noise.h"

using layereffecttest::EffectScene;

namespace {

struct NoiseModelRandom {
    uint32_t state;
    int32_t next() {
        state = state * 214013u + 2531011u;
        return static_cast<int32_t>((state >> 16) & 0x7FFF);
    }
};

// Raised channels (red, green, blue) of the colour modes 2..7 as a table of its own.
constexpr bool kNoiseModelRaised[6][3] = {{true, false, false}, {true, true, false},
                                          {false, true, false}, {false, true, true},
                                          {false, false, true}, {true, false, true}};

std::vector<uint16_t> noiseReference(const EffectScene& s, int32_t density, int32_t mode) {
    const int32_t a = density;
    const int32_t l7 = 1024 * a, l6 = 256 * (3 * a + a / 2), l5 = 512 * a, l4 = 256 * (a + a / 2);
    const int32_t table[8] = {-l7, -l6, -l5, -l4, l4, l5, l6, l7};
    std::vector<uint16_t> out = s.samplesAsIs();
    for (int32_t band = 0; band * 32 < s.height; ++band) {
        NoiseModelRandom rng{static_cast<uint32_t>(band)};
        for (int i = 0; i < 13; ++i) rng.next();
        for (int32_t y = band * 32; y < band * 32 + 32; ++y)
            for (int32_t x = 0; x < s.width; ++x) {
                int32_t r = 0;
                for (int32_t j = 0; j < 3; ++j) {
                    if (j == 0 || mode == 1) r = rng.next() % 8;
                    if (y >= s.height || !s.selected(x, y)) continue;
                    int32_t offset = table[r];
                    if (mode >= 2) {
                        const bool raised = kNoiseModelRaised[mode - 2][j];
                        offset = raised ? (r >= 4 ? offset : 0) : (r <= 3 ? offset : 0);
                    }
                    uint16_t& v = out[s.at(x, y) * 4 + static_cast<size_t>(j)];
                    v = static_cast<uint16_t>(std::clamp(int32_t{v} + offset, 0, 65535));
                }
            }
    }
    return out;
}

std::vector<uint16_t> runNoiseOnThread(const EffectScene& s, int32_t density, int32_t colour) {
    std::vector<uint16_t> got;
    std::thread worker([&] {
        FilterNoiseWithData f(density, colour);
        got = s.run(f);
    });
    worker.join();
    return got;
}

}  // namespace

TEST(FilterNoise, EveryColourModeEqualsTheModelAcrossBands) {
    // 70 x 100: four bands, the last one reaching past the layer.
    const EffectScene scene(70, 100, 5);
    for (int32_t mode = 0; mode <= 7; ++mode) {
        const std::vector<uint16_t> first = runNoiseOnThread(scene, 30, mode);
        EXPECT_EQ(layereffecttest::visible(first),
                  layereffecttest::visible(noiseReference(scene, 30, mode)))
            << "mode " << mode;
        EXPECT_EQ(runNoiseOnThread(scene, 30, mode), first) << "second run, mode " << mode;
    }
}

TEST(FilterNoise, DensityOffsetsClampsAndMonoMovesChannelsTogether) {
    struct Case {
        int32_t density, colour, wantDensity, wantColour;
    };
    for (const Case& c : {Case{100, 0, 100, 0}, Case{0, 8, 1, 0}, Case{-5, -1, 1, 0},
                          Case{99, 7, 99, 7}, Case{250, 1, 100, 1}}) {
        FilterNoiseWithData f(c.density, c.colour);
        EXPECT_EQ(f.density, c.wantDensity);
        EXPECT_EQ(f.colourMode, c.wantColour);
    }
    FilterNoiseWithData full(100, 0);
    JQ::Pinsel::FilterMargins m;
    full.margins(m);
    EXPECT_EQ(m.top, 0);
    EXPECT_EQ(m.bottom, 32);
    EXPECT_EQ(m.rowStep, 32);
    EXPECT_EQ(full.offsetL7, 102400);
    EXPECT_EQ(full.offsetL6, 89600);
    EXPECT_EQ(full.offsetL5, 51200);
    EXPECT_EQ(full.offsetL4, 38400);
    EXPECT_EQ(full.bandCounter, 0);

    // Mono noise on grey moves the three channels of a pixel alike; at density 100 every offset
    // of +-L7 saturates.
    EffectScene grey(40, 40, 9, true, true);
    for (auto& c : grey.colour) c = {30000, 30000, 30000};
    FilterNoiseWithData mono(100, 0);
    const std::vector<uint16_t> got = grey.run(mono);
    bool saturated = false;
    for (size_t i = 0; i < got.size(); i += 4) {
        EXPECT_EQ(got[i], got[i + 1]);
        EXPECT_EQ(got[i], got[i + 2]);
        saturated = saturated || got[i] == 0 || got[i] == 65535;
    }
    EXPECT_TRUE(saturated);
}
