// Cross light: the brightness the threshold tests, centres lifted toward white, the rays' lines
// for each pattern, repeatable rays from the pattern number, the rainbow colours.

#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "filters/light/cross_light.h"
#include "filters/light/region_test_image.h"

using regiontest::RegionTestImage;

namespace {

// Pixels whose result differs from the source.
std::set<std::pair<int32_t, int32_t>> changedPixels(const RegionTestImage& image) {
    std::set<std::pair<int32_t, int32_t>> out;
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x) {
            bool changed = image.resOpacity(x, y) != image.sourceOpacity[image.at(x, y)];
            for (size_t c = 0; c < 3; ++c)
                changed = changed || image.res(c, x, y) != image.src(c, x, y);
            if (changed) out.insert({x, y});
        }
    return out;
}

// A black opaque picture with white pixels at the given places.
RegionTestImage litPicture(int32_t w, int32_t h,
                           std::initializer_list<std::pair<int32_t, int32_t>> lit) {
    RegionTestImage image(w, h);
    image.fill({0, 0, 0}, 0xFFFF);
    for (auto [x, y] : lit)
        for (auto& plane : image.source) plane[image.at(x, y)] = 0xFFFF;
    image.restart();
    return image;
}

}  // namespace

TEST(CrossLight, BrightnessIsValueLessHalfTheSaturation) {
    struct Case {
        uint16_t r, g, b;
        int32_t want;
    };
    for (const Case& c :
         {Case{0xFFFF, 0xFFFF, 0xFFFF, 100}, Case{0, 0, 0, 0}, Case{0xFFFF, 0, 0, 50},
          Case{0x8000, 0x8000, 0x8000, 50}, Case{0xFFFF, 0x8000, 0x8000, 75}})
        EXPECT_EQ(crossBrightness(c.r, c.g, c.b), c.want) << c.r << " " << c.g << " " << c.b;
}

TEST(CrossLight, ThresholdPicksThePixels) {
    CrossLightParams p;
    p.low = 90, p.high = 100, p.size = 5;
    RegionTestImage grey(20, 20);
    grey.fill({0x8000, 0x8000, 0x8000}, 0xFFFF);
    renderCrossLight(p, grey.planes(), [](int32_t) {});
    EXPECT_TRUE(changedPixels(grey).empty()) << "mid-grey lies below 90";
    // White, lifted halfway, with size 0: every pixel is a lit centre and nothing else.
    RegionTestImage white(9, 7);
    white.fill({0xFFFF, 0xFFFF, 0xFFFF}, 0x8000);
    white.source[0][white.at(4, 3)] = 0x1000;  // chromatic: brightness below 90, left alone
    white.restart();
    p.size = 0;
    renderCrossLight(p, white.planes(), [](int32_t) {});
    EXPECT_EQ(changedPixels(white).size(), 9u * 7u - 1);
    EXPECT_EQ(white.resOpacity(0, 0), flarePlotOpacity(0x8000, 0xFFFF));
    EXPECT_EQ(white.res(0, 4, 3), 0x1000);
}

TEST(CrossLight, SizeZeroLiftsOnlyTheCentres) {
    RegionTestImage image = litPicture(12, 10, {{8, 6}});
    for (auto& plane : image.source) plane[image.at(3, 3)] = 0xF000;  // a light grey: V 93, S 0
    image.source[1][image.at(8, 6)] = 0xF000;                         // still bright: V 100, S 6
    image.restart();
    CrossLightParams p;
    p.size = 0, p.brightness = 50, p.low = 80, p.high = 100;
    renderCrossLight(p, image.planes(), [](int32_t) {});
    EXPECT_EQ(changedPixels(image), (std::set<std::pair<int32_t, int32_t>>{{3, 3}, {8, 6}}));
    // Lifted by 0.45 toward white, then screened with coverage 1 over the pixel itself.
    const float f = 50 * 0.9f * 0.01f;
    const auto lifted = static_cast<uint16_t>(f * 65535.0f + (1 - f) * 0xF000);
    EXPECT_EQ(image.res(1, 8, 6), flarePlotChannel(lifted, 1.0f, 0xF000, 0xFFFF, 0xFFFF));
    EXPECT_EQ(image.res(0, 8, 6), 0xFFFF);
}

TEST(CrossLight, RaysFollowTheirPattern) {
    struct Case {
        int32_t pattern;
        bool (*onRay)(int32_t dx, int32_t dy);
        const char* name;
    };
    const Case cases[] = {
        {kCrossPlus, [](int32_t dx, int32_t dy) { return dx == 0 || dy == 0; }, "plus"},
        {kCrossDiagonal,
         [](int32_t dx, int32_t dy) { return std::abs(std::abs(dx) - std::abs(dy)) <= 1; },
         "diagonals with their side pixels"},
        {kCrossSix,
         [](int32_t dx, int32_t dy) {
             return dx == 0 || std::abs(std::abs(dx) - 2 * std::abs(dy)) <= 3;
         },
         "vertical and 1 : 2 rays"},
        {kCrossEight,
         [](int32_t dx, int32_t dy) {
             return dx == 0 || dy == 0 || std::abs(std::abs(dx) - std::abs(dy)) <= 1;
         },
         "plus and diagonals"},
    };
    for (const Case& c : cases) {
        RegionTestImage image = litPicture(61, 61, {{30, 30}});
        CrossLightParams p;
        p.pattern = c.pattern, p.size = 40, p.low = 90, p.high = 100, p.colourMode = kCrossColour1;
        p.colour = {0xFFFF, 0, 0};
        renderCrossLight(p, image.planes(), [](int32_t) {});
        const auto changed = changedPixels(image);
        EXPECT_GT(changed.size(), 1u) << c.name;
        for (auto [x, y] : changed)
            EXPECT_TRUE(c.onRay(x - 30, y - 30)) << c.name << " " << x << "," << y;
    }
}

TEST(CrossLight, PatternNumberRepeatsTheRays) {
    RegionTestImage image(40, 30);
    image.randomise(8, false);
    for (int32_t y = 5; y < 25; y += 3)
        for (int32_t x = 4; x < 36; x += 5)
            for (auto& plane : image.source) plane[image.at(x, y)] = 0xFFFF;
    auto run = [&](uint32_t seed, int32_t pattern) {
        image.restart();
        CrossLightParams p;
        p.seed = seed, p.pattern = pattern, p.size = 12, p.low = 95, p.high = 100;
        // The run seeds the generator itself: the thread's state before does not matter.
        std::thread([&] { renderCrossLight(p, image.planes(), [](int32_t) {}); }).join();
        return image.resultSamples();
    };
    for (int32_t pattern : {kCrossEight, kCrossRandom}) {
        EXPECT_EQ(run(3, pattern), run(3, pattern));
        EXPECT_NE(run(3, pattern), run(4, pattern));
    }
}

TEST(CrossLight, RainbowColours) {
    EXPECT_EQ(crossRainbowColour(0), (FlareColour{65025, 0, 0}));
    EXPECT_EQ(crossRainbowColour(7), (FlareColour{32640, 0, 32640}));
    EXPECT_EQ(crossRainbowAlong(0, 10), (FlareColour{65025, 0, 0}));
    // Step 5 of 10: c = 5.4, 0.4 of colour 6 and 0.6 of colour 5.
    const FlareColour mid = crossRainbowAlong(5, 10);
    EXPECT_NEAR(mid[0], 0.4 * 65025, 1);
    EXPECT_EQ(mid[1], 0);
    EXPECT_NEAR(mid[2], 65025, 1);
    // Past colour 7 the upper neighbour is red again: step 10 of 10 gives c = 10.8.
    const FlareColour end = crossRainbowAlong(10, 10);
    EXPECT_NEAR(end[0], 0.8 * 65025 + 0.2 * 65025, 1);
    EXPECT_NEAR(end[2], 0.2 * 65025, 1);
}
