// The cellophane: sheet counts and outlines per shape, half-transparent sheets over the black
// ground, repeatable runs from the same generator state, and the record rules.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "filters/common/runtime_random.h"
#include "filters/third/commands/cfilter_cellophane.h"
#include "filters/third/engines/cellophane_sheets.h"
#include "tests/filters/third/painter_scene.h"

using paintertest::PainterScene;

TEST(Cellophane, SheetsPerBandForEveryShape) {
    // max(W, H) = 100, s = 50: 4, 2.2, 10, 2, 2, 2, 3, 4, 5 and 4.5 sheets per s pixels.
    const int32_t want[10] = {8, 4, 20, 4, 4, 4, 6, 8, 10, 9};
    for (int32_t shape = 0; shape < 10; ++shape)
        EXPECT_EQ(cellophaneSheetsPerBand(shape, 100, 50), want[shape]) << shape;
    EXPECT_EQ(cellophaneSheetsPerBand(cellophaneSquare, 7, 8), 1);  // 7 x 2.2 / 8 = 1.925
}

TEST(Cellophane, OutlinesStayAroundTheirCentre) {
    // Points of the polygon shapes, and how far any point may lie from the centre (heart: about
    // its tip, which lies 0.625 T below the centre).
    struct Case {
        int32_t shape, points;
        double reach;
    } cases[] = {{0, 3, 0.5},  {1, 4, 0.5},  {2, 4, 0.5}, {3, 0, 0.85}, {4, 0, 0.8},
                 {5, 10, 0.5}, {6, 0, 1.45}, {7, 0, 0.5}, {8, 12, 0.5}, {9, 0, 0.71}};
    const int32_t span = 60;
    seedRuntimeRandom(77);
    for (const Case& c : cases)
        for (int32_t k = 0; k < 20; ++k) {
            const TmpPolygon p = cellophaneOutline(c.shape, 300, 200, span);
            if (c.points) {
                EXPECT_EQ(p.size(), c.points) << c.shape;
            }
            EXPECT_GE(p.size(), 3) << c.shape;
            for (int32_t i = 0; i < p.size(); ++i)
                ASSERT_LE(std::hypot(p[i].x - 300, p[i].y - 200), c.reach * span + 1.5)
                    << c.shape << " point " << i;
        }
}

TEST(Cellophane, SheetsAreHalfTransparentOverTheBlackGround) {
    for (int32_t shape = 0; shape < 10; ++shape) {
        PainterScene scene(70, 45);
        for (auto& c : scene.colour) c = {20000, 60000, 0};
        auto engine = CFilterCellophane::apply({{CFilterCellophane::kTag, shape, 12}});
        ASSERT_TRUE(engine);
        seedRuntimeRandom(5);
        const PainterScene out = scene.run(*engine);
        int32_t tinted = 0;
        for (size_t i = 0; i < out.colour.size(); ++i) {
            // Sheet colour 1.25 x the source, limited: (25000, 65535, 0); never beyond it.
            ASSERT_LE(out.colour[i][0], 25000) << shape;
            ASSERT_EQ(out.colour[i][2], 0) << shape;
            ASSERT_EQ(out.opacity[i], 0xFFFF) << shape;
            tinted += out.colour[i][1] > 0;
        }
        EXPECT_GT(tinted, 100) << shape;
        // One sheet moves a pixel at most halfway; only overlaps go further.
        const auto most = std::max_element(out.colour.begin(), out.colour.end(),
                                           [](auto& a, auto& b) { return a[1] < b[1]; });
        EXPECT_GT((*most)[1], 32767) << shape;
    }
}

TEST(Cellophane, TransparentLayersAreCoveredAndRunsRepeatFromTheGeneratorState) {
    PainterScene scene = PainterScene::random(50, 40, 1);
    for (auto& a : scene.opacity) a = 0;
    auto first = CFilterCellophane::apply({{CFilterCellophane::kTag, 5, 10}});
    auto second = CFilterCellophane::apply({{CFilterCellophane::kTag, 5, 10}});
    ASSERT_TRUE(first && second);
    seedRuntimeRandom(1234);
    const PainterScene a = scene.run(*first);
    const uint32_t after = runtimeRandomState();
    seedRuntimeRandom(1234);
    const PainterScene b = scene.run(*second);
    EXPECT_EQ(a.colour, b.colour);
    EXPECT_EQ(a.opacity, b.opacity);
    EXPECT_EQ(runtimeRandomState(), after);
    // The ground is opaque black; sheets of transparent colour thin it out towards 0 opacity.
    int32_t thinned = 0;
    for (size_t i = 0; i < a.opacity.size(); ++i) {
        if (a.opacity[i] == 0xFFFF) {
            EXPECT_EQ(a.colour[i], (paintertest::Rgb16{0, 0, 0}));
        }
        thinned += a.opacity[i] < 0xFFFF;
        EXPECT_GE(a.opacity[i], 1);  // never fully transparent
    }
    EXPECT_GT(thinned, 50);
    // An unseeded generator continues: the next run differs.
    auto third = CFilterCellophane::apply({{CFilterCellophane::kTag, 5, 10}});
    EXPECT_NE(scene.run(*third).opacity, a.opacity);
}

TEST(Cellophane, RecordRules) {
    CFilterCellophane command;
    CFilterBase& run = command;
    EXPECT_EQ(run.paramSize(), 12);
    EXPECT_EQ(run.macroId(), 580);
    for (const int32_t shape : {-1, 10, 1000})
        EXPECT_FALSE(CFilterCellophane::apply({{CFilterCellophane::kTag, shape, 50}})) << shape;
    EXPECT_EQ(CFilterCellophane::apply({{CFilterCellophane::kTag, 9, 0}})->sheetSize, 8);
    EXPECT_EQ(CFilterCellophane::apply({{CFilterCellophane::kTag, 9, 5000}})->sheetSize, 200);
    EXPECT_FALSE(CFilterCellophane::apply({{3821, 0, 50}}));
}
