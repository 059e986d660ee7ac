// The lens flare: its numbers for the strength, the glow against a reference of the profile and
// the plot, lights outside the picture, tiny regions whose streak base is 0, repeatable runs on
// fresh threads, and the driver writing back exactly what the render painted.

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "filters/common/runtime_random.h"
#include "filters/light/lens_flare.h"
#include "filters/light/region_test_image.h"

using regiontest::RegionTestImage;

TEST(LensFlare, StrengthGivesIntensityAndGlowLevel) {
    struct Case {
        int32_t strength, intensity, level;
    };
    // The three levels lie on one line with 255 per strength step: 40290 + 49 * 255 = 52785, and
    // 50 * 255 more gives 65535.
    for (const Case& c : {Case{1, 41, 40290}, Case{100, 100, 65535}, Case{50, 70, 52785}}) {
        EXPECT_EQ(flareIntensity(c.strength), c.intensity) << c.strength;
        const auto table = flareGlowTable(c.strength);
        EXPECT_EQ(table[0], c.level);
        EXPECT_EQ(table[62], c.level);
        EXPECT_EQ(table[63], c.level) << "the fall starts at the full level";
        // Entry 63 + i follows exp(-0.000126 i^2): about a fifth of the level at the end.
        EXPECT_EQ(
            table[63 + 100],
            static_cast<uint16_t>(c.level * std::exp(-0.00012597631645250694 * 10000) + 0.001));
        // The last entries hold a fixed 255 whatever the strength. The curve alone would still
        // give about 728 at entry 252 for strength 100, so the tail is not simply the end of the
        // fall.
        for (size_t i = 252; i < 257; ++i) EXPECT_EQ(table[i], 255);
    }
}

TEST(LensFlare, GlowFollowsTheProfileThroughThePlot) {
    RegionTestImage image(60, 40);
    image.fill({0x2000, 0x4000, 0x6000}, 0xFFFF);
    LensFlareParams p;
    p.colourType = 0;
    p.strength = 60;
    // Position and size act as percentages here: 50 % of 60 and of 40 give the centre, 20 % of the
    // width 60 gives the radius.
    p.lightX = 50, p.lightY = 50, p.size = 20;  // centre (30, 20), radius 12
    int32_t steps = 0;
    LensFlareRender render(p, image.planes(), [&] { ++steps; });
    ASSERT_EQ(render.lightCentreX(), 30);
    ASSERT_EQ(render.lightCentreY(), 20);
    ASSERT_EQ(render.radius(), 12);
    render.glow();
    // The rows run from 12 above the centre to 12 below it, which makes 2 * 12 + 1.
    EXPECT_EQ(steps, 25) << "one step per row of the glow";
    const auto table = flareGlowTable(60);
    const std::array<uint16_t, 3> glow{0xE000, 0xE000, 0xFFFF};
    // The offsets cover the centre, a whole distance (3, 4 gives 5), fractional ones, and two that
    // must stay unpainted: (8, 9) at about 12.04 and (12, 0) at exactly the radius.
    for (auto [dx, dy] : {std::pair{0, 0}, {3, 4}, {-7, 2}, {0, -11}, {8, 9}, {12, 0}}) {
        const double d = std::sqrt(double(dx * dx + dy * dy));
        for (size_t c = 0; c < 3; ++c) {
            uint16_t want = image.src(c, 30 + dx, 20 + dy);
            if (d < 12) {
                const auto whole = static_cast<int32_t>(d);
                const double f = d - whole;
                // The whole distance picks the table entry, while the fraction of the distance
                // mixes it with the next entry, although one pixel spans about 21 entries. For
                // (-7, 2), d is about 7.28, so idx = 7 * 255 / 12 = 148 and entry 149 weighs 0.28.
                const auto idx = static_cast<size_t>(whole * 255 / 12);
                const auto v = static_cast<int32_t>(table[idx] * (1 - f) + f * table[idx + 1]);
                const float h = static_cast<float>(v) / 65535.0f;
                want =
                    flarePlotChannel(glow[c], h, want, 0xFFFF, static_cast<uint16_t>(h * 65535.0f));
            }
            EXPECT_EQ(image.res(c, 30 + dx, 20 + dy), want) << dx << "," << dy << " " << c;
        }
    }
}

// At opacity 0 the plot returns the glow colour unmixed, so the centre shows the three channels of
// colour type 2 directly, and full coverage raises the opacity to 0xFFFF.
TEST(LensFlare, TransparentPixelsTakeTheGlowColour) {
    RegionTestImage image(30, 30);
    image.fill({0x1111, 0x2222, 0x3333}, 0);
    LensFlareParams p;  // strength 100: the glow's centre has full coverage
    p.colourType = 2;
    LensFlareRender render(p, image.planes(), [] {});
    render.glow();
    const int32_t x = render.lightCentreX(), y = render.lightCentreY();
    EXPECT_EQ(image.res(0, x, y), 0xFFFF);
    EXPECT_EQ(image.res(1, x, y), 0xF000);
    EXPECT_EQ(image.res(2, x, y), 0xE000);
    EXPECT_EQ(image.resOpacity(x, y), 0xFFFF);
}

TEST(LensFlare, LightOutsideThePictureStillPaintsWhatFallsInside) {
    // On a width of 80 these percentages put the light at x = -8 and x = 104, one beyond each
    // side.
    for (float lightX : {-10.0f, 130.0f}) {
        RegionTestImage image(80, 50);
        image.fill({0, 0, 0}, 0xFFFF);
        LensFlareParams p;
        p.lightX = lightX;
        LensFlareRender(p, image.planes(), [] {}).run();
        EXPECT_NE(image.result, image.source) << lightX;
    }
}

TEST(LensFlare, TinyRegionAtLowStrengthDrawsItsStreaks) {
    // 12 x 12 at strength 1: the streak base (6 * 1 / 100) is 0, so only the minimum length is
    // left; the streaks are drawn all the same.
    RegionTestImage image(12, 12);
    image.fill({0, 0, 0}, 0xFFFF);
    LensFlareParams p;
    p.strength = 1;
    p.lightX = p.lightY = 50;
    seedRuntimeRandom(1);
    LensFlareRender render(p, image.planes(), [] {});
    render.streaks();
    EXPECT_NE(image.result, image.source);
    regiontest::GeneratorModel model;
    // 240 draws at two per streak stand for 120 streaks. Comparing the end states shows that even
    // the shortest streaks use up their numbers, so whatever is drawn afterwards does not shift.
    for (int32_t i = 0; i < 240; ++i) model.next();
    EXPECT_EQ(runtimeRandomState(), model.state) << "two numbers per streak";
}

TEST(LensFlare, EveryShapeRunsTheSameFromOneGeneratorState) {
    RegionTestImage image(90, 70);
    image.randomise(5);
    // Taken before any run, so the last check can tell a painted picture from one that is merely
    // repeatable.
    const std::vector<uint16_t> unpainted = image.resultSamples();
    for (int32_t shape : {0, 1, 2}) {
        LensFlareParams p;
        p.shape = shape;
        p.lightX = 30, p.lightY = 40, p.endX = 90, p.endY = 10, p.size = 12;
        std::vector<std::vector<uint16_t>> runs;
        for (int32_t n = 0; n < 2; ++n) {
            // Without the restart the second run would paint over the first one's result and the
            // two could not match.
            image.restart();
            std::thread([&] {
                // The seed is set on the thread that renders, because the generator's state
                // belongs to the thread.
                seedRuntimeRandom(1);
                LensFlareRender(p, image.planes(), [] {}).run();
            }).join();
            runs.push_back(image.resultSamples());
        }
        EXPECT_EQ(runs[0], runs[1]) << shape;
        EXPECT_NE(runs[0], unpainted) << shape;
    }
}

TEST(LensFlare, DriverWritesBackTheRegionItPainted) {
    RegionTestImage image(150, 90);
    image.randomise(11);
    LensFlareParams p;
    p.lightX = 70, p.lightY = 30, p.size = 15, p.shape = 2;
    // This direct render leaves the expected picture in the image; the driver below gets the same
    // parameters and the same seed, so both draw the same random numbers.
    std::thread([&] {
        seedRuntimeRandom(1);
        LensFlareRender(p, image.planes(), [] {}).run();
    }).join();
    auto doc = regiontest::documentOf(image);
    FilterLensFlareWithData engine(p);
    std::thread([&] {
        seedRuntimeRandom(1);
        regiontest::runOnDocument(engine, *doc);
    }).join();
    // Passes only if the driver neither loses nor alters a pixel between the render's planes and
    // the layer.
    EXPECT_EQ(regiontest::layerMismatches(*doc, image), 0);
}
