// Wrinkles: depth and leaf counts, the seeded vertex random against the generator model, the
// shade of a flat sheet, whole runs (flat, repeatable, per type), the projection of vertices
// near the eye plane, bilinear samples whose opaque corners all weigh nothing, and the driver.

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "filters/common/runtime_random.h"
#include "filters/light/region_test_image.h"
#include "filters/strokes/stroke_commands.h"

using regiontest::GeneratorModel;
using regiontest::RegionTestImage;

TEST(Wrinkles, DepthAndLeaves) {
    struct Case {
        int32_t level, w, h, depth;
        int64_t leaves, perStep;
    };
    for (const Case& c : {Case{9, 20, 20, 2, 32, 1}, Case{3, 20, 400, 2, 32, 1},
                          Case{9, 2000, 2000, 9, 524288, 5242}, Case{1, 5, 5, 0, 2, 1},
                          Case{6, 300, 200, 6, 8192, 81}}) {
        EXPECT_EQ(wrinkleDepth(c.level, c.w, c.h), c.depth) << c.w << "x" << c.h;
        RegionTestImage image(std::min(c.w, 30), std::min(c.h, 30));
        WrinklesParams p;
        p.level = c.level;
        EffectRegion planes = image.planes();
        planes.width = c.w, planes.height = c.h;  // only the counts are asked for
        WrinklesRender render(p, planes, [] {});
        EXPECT_EQ(render.leafCount(), c.leaves);
        EXPECT_EQ(render.leavesPerStep(), c.perStep);
    }
}

TEST(Wrinkles, VertexRandomIsSeededFromTheVertex) {
    struct Case {
        WrinkleVertex p;
        int64_t variant;
    };
    for (const Case& c : {Case{{1.5f, 2.25f, -3.0f, 10.0f, 20.0f}, 0},
                          Case{{-400.0f, 12.0f, 250.5f, 0.0f, 99.0f}, 7},
                          Case{{0, 0, 0, 0, 0}, int64_t{INT32_MIN} - 1},
                          Case{{-9000.0f, -3.0f, 1.0f, 0.0f, 0.0f}, 1}}) {
        const float sum = c.p.z * c.p.z + c.p.v * 7.0f + c.p.y * 2.0f + c.p.u + c.p.x;
        GeneratorModel g;
        g.state = static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(sum)) +
                                        static_cast<uint64_t>(c.variant));
        for (int32_t k = 0; k < 6; ++k) g.next();
        EXPECT_EQ(wrinkleRandom(c.p, c.variant), g.next()) << sum;
    }
}

TEST(Wrinkles, FlatSheetShade) {
    const WrinkleVertex a{-10, 0, 10, 0, 0}, b{-10, 0, -10, 0, 9}, c{10, 0, 10, 9, 0};
    EXPECT_EQ(wrinkleShade(a, b, c), -740) << "the light's height 0.7274 less 0.75";
    EXPECT_EQ(wrinkleShade(a, c, b), -24576) << "a face turned away takes no light";
    EXPECT_EQ(wrinkleShade(a, a, a), -24576) << "no normal";
    const auto light = wrinkleLight();
    EXPECT_NEAR(light[1], 0.7274, 5e-5);
}

TEST(Wrinkles, NearlyFlatSheetShrinksAndDarkens) {
    RegionTestImage image(300, 200);
    image.fill({0x8000, 0x4000, 0x2000}, 0xFFFF);
    WrinklesParams p;
    p.strength = 1;
    p.level = 4;
    WrinklesRender(p, image.planes(), [] {}).run();
    // 1000/1020 of 300 x 200 leaves a border of about 2.9 and 2 pixels.
    for (auto [x, y] : {std::pair{0, 100}, {1, 100}, {299, 100}, {150, 0}, {150, 199}})
        EXPECT_EQ(image.resOpacity(x, y), 0) << x << "," << y;
    for (auto [x, y] : {std::pair{4, 100}, {295, 100}, {150, 3}, {150, 196}, {150, 100}})
        EXPECT_EQ(image.resOpacity(x, y), 0xFFFF) << x << "," << y;
    // Every leaf is close to level: on average the offset is the flat sheet's -740.
    int64_t sum = 0, count = 0;
    for (int32_t y = 10; y < 190; ++y)
        for (int32_t x = 10; x < 290; ++x, ++count) sum += image.res(0, x, y) - 0x8000;
    EXPECT_NEAR(static_cast<double>(sum) / static_cast<double>(count), -740, 60);
}

TEST(Wrinkles, RunsRepeatAndTypesDiffer) {
    RegionTestImage image(48, 40);
    image.randomise(9);
    auto run = [&](int32_t type, bool smooth, uint32_t threadState) {
        image.restart();
        auto engine = CFilterWrinkles::apply({{3176, 60, 5, type, smooth ? 1 : 0}});
        seedRuntimeRandom(threadState);
        WrinklesRender(engine->params(), image.planes(), [] {}).run();
        return image.resultSamples();
    };
    for (bool smooth : {false, true}) {
        const auto first = run(1, smooth, 1);
        EXPECT_EQ(first, run(1, smooth, 12345)) << "every number is seeded from the vertices";
        EXPECT_NE(first, run(2, smooth, 1));
        EXPECT_NE(first, run(3, smooth, 1));
        EXPECT_NE(run(2, smooth, 1), run(4, smooth, 1));
    }
}

TEST(Wrinkles, VerticesNearTheEyePlaneAreLeftOut) {
    // A long strip at full strength: displacements of hundreds of pixels bring vertices to and
    // past the eye plane, where the projection leaves every bound.
    RegionTestImage image(1500, 40);
    image.randomise(2);
    for (int32_t type : {1, 2, 5}) {
        image.restart();
        auto engine = CFilterWrinkles::apply({{3176, 200, 9, type, 1}});
        int64_t steps = 0;
        WrinklesRender render(engine->params(), image.planes(), [&] { ++steps; });
        render.run();
        EXPECT_EQ(render.leavesDrawn(), render.leafCount());
        EXPECT_EQ(steps, render.leafCount() / render.leavesPerStep());
    }
    // One leaf straight through the eye plane, and one projecting to a non-finite point.
    RegionTestImage small(20, 20);
    WrinklesRender render({}, small.planes(), [] {});
    render.drawLeaf({0, -1020, 0, 0, 0}, {5, 0, 5, 5, 5}, {-5, 0, 5, 0, 5});
    render.drawLeaf({1e30f, -1019.9999f, 0, 0, 0}, {5, 0, 5, 5, 5}, {-5, 0, 5, 0, 5});
    EXPECT_EQ(small.result, small.source);
}

TEST(Wrinkles, BilinearSampleWithoutWeightedOpaqueCornersIsTransparent) {
    RegionTestImage image(12, 12);
    image.fill({0x1000, 0x2000, 0x3000}, 0xFFFF);
    image.sourceOpacity[image.at(0, 0)] = 0;  // the only corner with weight at (0, 0)
    image.restart();
    WrinklesParams p;
    p.smooth = true;
    WrinklesRender render(p, image.planes(), [] {});
    // A leaf over the middle of the region whose texture position is (0, 0) everywhere.
    render.drawLeaf({-4, 0, 4, 0, 0}, {-4, 0, -4, 0, 0}, {4, 0, 4, 0, 0});
    EXPECT_EQ(image.resOpacity(4, 4), 0);
    EXPECT_EQ(image.res(0, 4, 4), 0x1000) << "the colour stays";
    // The same leaf sampling (1, 1): opaque corners with weight give the source back.
    image.restart();
    render.drawLeaf({-4, 0, 4, 1, 1}, {-4, 0, -4, 1, 1}, {4, 0, 4, 1, 1});
    EXPECT_EQ(image.resOpacity(4, 4), 0xFFFF);
    EXPECT_EQ(image.res(2, 4, 4), 0x3000 - 740);
}

TEST(Wrinkles, DriverWritesBackWhatItPainted) {
    RegionTestImage image(100, 80);
    image.randomise(31);
    for (bool smooth : {false, true}) {
        auto engine = CFilterWrinkles::apply({{3176, 40, 6, 2, smooth ? 1 : 0}});
        image.restart();
        WrinklesRender(engine->params(), image.planes(), [] {}).run();
        auto doc = regiontest::documentOf(image);
        regiontest::runOnDocument(*engine, *doc);
        EXPECT_EQ(regiontest::layerMismatches(*doc, image), 0) << smooth;
    }
}
