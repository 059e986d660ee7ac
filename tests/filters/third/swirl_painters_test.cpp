// The carpet and winding filters: the swirl field (turns about each centre, still outside every
// radius), the carpet's stroke colours and black ground, the winding's swirl placement from its
// counter seed and its twist ranges, and the record rules of both.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "filters/common/filter_seed_source.h"
#include "filters/common/runtime_random.h"
#include "filters/third/commands/cfilter_carpet.h"
#include "filters/third/commands/cfilter_winding.h"
#include "tests/filters/third/painter_scene.h"

using paintertest::PainterScene;

namespace {

// The effect engines' generator, written out: x 214013 + 2531011, bits 16..30.
struct SwirlLcg {
    uint32_t state;
    int32_t next() {
        state = state * 214013u + 2531011u;
        return int32_t((state >> 16) & 0x7FFF);
    }
};

}  // namespace

TEST(SwirlField, EachSwirlTurnsPointsAboutItsCentre) {
    const CarpetSwirl swirl{50, 40, 30, 100, 120};
    for (const auto& [x, y] : {std::pair{45, 40}, {50, 25}, {70, 50}, {38, 52}, {50, 40}}) {
        const CarpetSwirl one[1] = {swirl};
        const SwirlShift s = swirlShiftAt(one, x, y);
        // The moved point keeps its distance from the centre.
        const double before = std::hypot(x - 50.0, y - 40.0);
        const double after = std::hypot(x + s.x - 50.0, y + s.y - 40.0);
        EXPECT_NEAR(after, before, 1e-3) << x << "," << y;
        // theta = twist sin(a) - twist with a = (d + d cos(d 90 / r)) 90 / r (degrees).
        const double rad = M_PI / 180;
        const double a = (before + before * std::cos(before * 90 / 30 * rad)) * 90 / 30;
        const double theta = (120 * std::sin(a * rad) - 120) * rad;
        const double dx = 50.0 - x, dy = 40.0 - y;
        EXPECT_NEAR(s.x, 50 - (dx * std::cos(theta) - dy * std::sin(theta)) - x, 1e-3);
        EXPECT_NEAR(s.y, 40 - (dx * std::sin(theta) + dy * std::cos(theta)) - y, 1e-3);
    }
    // Outside every radius the field is still and the carpet lays a diagonal stroke.
    const CarpetSwirl far[2] = {swirl, {0, 0, 5, 100, 90}};
    const SwirlShift none = swirlShiftAt(far, 200, 200);
    EXPECT_EQ(none.x, 0);
    EXPECT_EQ(none.y, 0);
    const StrokeDirection d = swirlStrokeDirection(none, 8);
    EXPECT_EQ(d.x, 8);
    EXPECT_EQ(d.y, 8);
    const StrokeDirection along = swirlStrokeDirection({-3, 1.5}, 10);
    EXPECT_EQ(along.x, -10);
    EXPECT_FLOAT_EQ(along.y, 5);
    const StrokeDirection down = swirlStrokeDirection({1, 4}, 10);
    EXPECT_FLOAT_EQ(down.x, 2.5);
    EXPECT_EQ(down.y, 10);
}

TEST(Carpet, StrokeColourShiftsFromTheDraws) {
    // A pure red (hue 0, saturation 100, value 100) and the three draws the generator gives.
    seedRuntimeRandom(99);
    SwirlLcg lcg{99};
    const auto got = FilterCarpet::strokeColour(65535, 0, 0);
    float hue = float(lcg.next() % 61 - 30);
    if (hue < 0) hue += 360;
    const float sat = std::min(100.0f, 100.0f + float(lcg.next() % 21 - 10));
    const float val = std::min(100.0f, 100.0f + float(lcg.next() % 21 - 10));
    // Back to RGB from the hue sector, each channel v (c + (1 - s) (65535 - c)) rounded.
    const double f = hue / 60.0;
    const int sector = std::min(5, int(f));
    double pure[3] = {};
    switch (sector) {
        case 0:
            pure[0] = 65535, pure[1] = f * 65535;
            break;
        case 5:
            pure[0] = 65535, pure[2] = (6 - f) * 65535;
            break;
        default:
            GTEST_SKIP() << "the draws of this seed leave the red sectors";
    }
    for (int c = 0; c < 3; ++c) {
        const double want = val / 100 * (pure[c] + (1 - sat / 100) * (65535 - pure[c])) + 0.5;
        EXPECT_NEAR(got[size_t(c)], std::trunc(want), 1) << c;
    }
    EXPECT_EQ(runtimeRandomState(), lcg.state);
}

TEST(Carpet, TooFewPixelsForAStrokeLeaveABlackGround) {
    PainterScene scene = PainterScene::random(3, 4, 6, 3);
    auto engine = CFilterCarpet::apply({{CFilterCarpet::kTag, 10, 50}});  // 3 x 2.5 < 10
    ASSERT_TRUE(engine);
    const PainterScene out = scene.run(*engine);
    for (size_t i = 0; i < out.colour.size(); ++i) {
        EXPECT_EQ(out.opacity[i], scene.opacity[i]);
        if (out.opacity[i]) {
            EXPECT_EQ(out.colour[i], (paintertest::Rgb16{0, 0, 0}));
        }
    }
}

TEST(Carpet, TheTimeSeedDecidesTheRun) {
    PainterScene scene = PainterScene::random(60, 40, 2);
    auto runAt = [&](int64_t seconds) {
        FixedFilterSeedSource time(seconds);
        setFilterSeedSource(&time);
        auto engine = CFilterCarpet::apply({{CFilterCarpet::kTag, 8, 50}});
        PainterScene out = scene.run(*engine);
        setFilterSeedSource(nullptr);
        return out;
    };
    const PainterScene a = runAt(1000), b = runAt(1000), c = runAt(1001);
    EXPECT_EQ(a.colour, b.colour);
    EXPECT_NE(a.colour, c.colour);
    // Strokes cover most of the black ground, and the opacity is the sources'.
    int32_t painted = 0;
    for (const auto& px : a.colour) painted += px != paintertest::Rgb16{0, 0, 0};
    EXPECT_GT(painted, 60 * 40 * 3 / 4);
}

TEST(Carpet, RecordRules) {
    CFilterCarpet command;
    CFilterBase& run = command;
    EXPECT_EQ(run.paramSize(), 12);
    EXPECT_EQ(run.macroId(), 574);
    EXPECT_EQ(CFilterCarpet::apply({{CFilterCarpet::kTag, 0, 50}})->strokeLength, 2);
    EXPECT_EQ(CFilterCarpet::apply({{CFilterCarpet::kTag, 1000, 50}})->strokeLength, 200);
    EXPECT_FALSE(CFilterCarpet::apply({{3900, 8, 50}}));
}

TEST(Winding, SixteenSwirlsFromTheCounterSeed) {
    PainterScene scene = PainterScene::random(45, 31, 3);
    for (const auto& [strength, low, high] :
         {std::tuple{1, -3, 3}, {100, -360, 359}, {50, -180, 179}}) {
        FilterWinding::setRunCounter(40);
        auto engine = CFilterWinding::apply({{CFilterWinding::kTag, 1, strength, 32}});
        ASSERT_TRUE(engine);
        scene.run(*engine);
        EXPECT_EQ(FilterWinding::runCounter(), 41);
        // The placement redrawn with the generator written out, seeded with the counter.
        SwirlLcg lcg{40};
        const int32_t c = int32_t(float(strength) * 7.2f);
        std::set<int32_t> twists;
        for (int32_t k = 0; k < 16; ++k) {
            const int32_t a = (k % 4) * 15, b = (k / 4) * 10;
            const CarpetSwirl& s = engine->swirls()[size_t(k)];
            EXPECT_EQ(s.x, lcg.next() % 30 + a - 15) << k;
            EXPECT_EQ(s.y, lcg.next() % 20 + b - 10) << k;
            EXPECT_EQ(s.radius, lcg.next() % 45) << k;
            EXPECT_EQ(s.twist, lcg.next() % c - c / 2) << k;
            EXPECT_GE(s.twist, low);
            EXPECT_LE(s.twist, high);
        }
    }
}

TEST(Winding, RunsRepeatFromTheSameCounterAndMoveThePicture) {
    PainterScene scene = PainterScene::random(50, 40, 4, 9);
    scene.selectCells(3);
    for (const int32_t type : {0, 1}) {
        auto runWith = [&](int32_t counter) {
            FilterWinding::setRunCounter(counter);
            auto engine = CFilterWinding::apply({{CFilterWinding::kTag, type, 100, 8}});
            return scene.run(*engine);
        };
        const PainterScene a = runWith(7), b = runWith(7), c = runWith(8);
        EXPECT_EQ(a.colour, b.colour) << type;
        EXPECT_EQ(a.opacity, b.opacity) << type;
        EXPECT_NE(a.colour, c.colour) << type;
        int32_t moved = 0;
        for (int32_t y = 0; y < scene.height; ++y)
            for (int32_t x = 0; x < scene.width; ++x) {
                if (!scene.selected(x, y)) {
                    EXPECT_EQ(a.alpha(x, y), scene.alpha(x, y));
                    continue;
                }
                moved += a.rgb(x, y) != scene.rgb(x, y);
            }
        EXPECT_GT(moved, 200) << type;
    }
}

TEST(Winding, TinyAreasAndRecordRules) {
    // Under three pixels the sixteen-swirl layout has no room to jitter; the run still works.
    for (const auto& [w, h] : {std::pair{1, 1}, {2, 9}, {9, 2}}) {
        PainterScene scene = PainterScene::random(w, h, 5);
        auto engine = CFilterWinding::apply({{CFilterWinding::kTag, 1, 50, 32}});
        const PainterScene out = scene.run(*engine);
        EXPECT_EQ(out.opacity, scene.opacity);
    }
    CFilterWinding command;
    CFilterBase& run = command;
    EXPECT_EQ(run.paramSize(), 16);
    EXPECT_EQ(run.macroId(), 575);
    for (const int32_t type : {-1, 2, 7})
        EXPECT_FALSE(CFilterWinding::apply({{CFilterWinding::kTag, type, 50, 32}}));
    auto held = CFilterWinding::apply({{CFilterWinding::kTag, 0, 0, 1}});
    EXPECT_EQ(held->strength, 1);
    EXPECT_EQ(held->gridSize, 8);
    EXPECT_EQ(held->layout, windingGridRows);
    EXPECT_FLOAT_EQ(CFilterWinding::apply({{CFilterWinding::kTag, 1, 500, 900}})->twistAmplitude,
                    720.0f);
}
