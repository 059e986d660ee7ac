// The pen drawing filter: pen brightness numbers, black, white and line pictures in every
// direction (ink stops at lighter pixels), the time seed, and the record rules.

#include <gtest/gtest.h>

#include "filters/common/filter_seed_source.h"
#include "filters/third/commands/cfilter_g_pen.h"
#include "tests/filters/third/painter_scene.h"

using paintertest::PainterScene;
using paintertest::Rgb16;

namespace {

PainterScene gPenRun(const PainterScene& scene, CFilterGPen::Record record, int64_t seconds = 9) {
    FixedFilterSeedSource time(seconds);
    setFilterSeedSource(&time);
    auto engine = CFilterGPen::apply(record);
    PainterScene out = engine ? scene.run(*engine) : scene;
    setFilterSeedSource(nullptr);
    return out;
}

}  // namespace

TEST(GPen, PenBrightnessAndToneFactor) {
    EXPECT_FLOAT_EQ(FilterGPen::toneFactorOf(1), 2.0f);
    EXPECT_FLOAT_EQ(FilterGPen::toneFactorOf(50), 1.02f);
    EXPECT_NEAR(FilterGPen::toneFactorOf(100), 0.02f, 1e-6);
    struct Case {
        float factor;
        uint16_t r, g, b;
        int32_t want;
    } cases[] = {
        {1.02f, 30000, 30000, 30000, 20400},  // Y 30600 <= 32768: two thirds
        {2.0f, 20000, 20000, 20000, 60000},   // Y 40000: one and a half
        {1.0f, 32768, 32768, 32770, 21845},   // mean 32768 (integer third), Y at the turn
        {1.0f, 0, 0, 2, 0},
        {0.02f, 65535, 65535, 65535, 873},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FilterGPen::penBrightness(c.factor, c.r, c.g, c.b), c.want) << c.factor;
}

TEST(GPen, BlackWhiteAndLines) {
    PainterScene white(30, 24), black(30, 24);
    for (auto& c : white.colour) c = {65535, 65535, 65535};
    for (const int32_t type : {0, 1}) {
        const PainterScene w = gPenRun(white, {{CFilterGPen::kTag, type, 50, 6, 1}});
        for (const Rgb16& c : w.colour) ASSERT_EQ(c, (Rgb16{65535, 65535, 65535})) << type;
        const PainterScene b = gPenRun(black, {{CFilterGPen::kTag, type, 50, 6, 1}});
        for (size_t i = 0; i < b.colour.size(); ++i) {
            ASSERT_EQ(b.colour[i], (Rgb16{0, 0, 0})) << type;
            ASSERT_EQ(b.opacity[i], 0xFFFF);
        }
    }
    // A black row and a black column on white: dark strokes run only through pixels as dark as
    // their start, so in every direction the ink stays on the lines.
    PainterScene lines(26, 21);
    for (int32_t y = 0; y < lines.height; ++y)
        for (int32_t x = 0; x < lines.width; ++x) {
            const bool ink = y == 8 || x == 13;
            const auto v = uint16_t(ink ? 0 : 65535);
            lines.colour[lines.at(x, y)] = {v, v, v};
        }
    for (int32_t direction = 0; direction < 4; ++direction) {
        const PainterScene out = gPenRun(lines, {{CFilterGPen::kTag, 0, 50, 5, direction}});
        EXPECT_EQ(out.colour, lines.colour) << direction;
    }
}

TEST(GPen, AmountAndTheTimeSeed) {
    // Amount 100 makes every pixel dark enough for the outline pass: all black ink.
    PainterScene grey(20, 15);
    for (auto& c : grey.colour) c = {40000, 40000, 40000};
    for (const Rgb16& c : gPenRun(grey, {{CFilterGPen::kTag, 0, 100, 4, 0}}).colour)
        ASSERT_EQ(c, (Rgb16{0, 0, 0}));
    // A midtone picture: the strokes depend on the time seed only.
    const PainterScene scene = PainterScene::random(40, 30, 3);
    const CFilterGPen::Record record{{CFilterGPen::kTag, 1, 60, 7, 2}};
    const PainterScene a = gPenRun(scene, record, 100), b = gPenRun(scene, record, 100);
    EXPECT_EQ(a.colour, b.colour);
    EXPECT_NE(a.colour, gPenRun(scene, record, 101).colour);
    for (const uint16_t o : a.opacity) EXPECT_EQ(o, 0xFFFF);
}

TEST(GPen, RecordRules) {
    CFilterGPen command;
    CFilterBase& run = command;
    EXPECT_EQ(run.paramSize(), 20);
    EXPECT_EQ(run.macroId(), 581);
    auto held = CFilterGPen::apply({{CFilterGPen::kTag, 7, 0, 0, 9}});
    ASSERT_TRUE(held);
    EXPECT_EQ(held->inkType, 0);
    EXPECT_EQ(held->lineAmount, 1);
    EXPECT_EQ(held->strokeLength, 2);
    EXPECT_EQ(CFilterGPen::apply({{CFilterGPen::kTag, 1, 900, 900, 0}})->strokeLength, 200);
    EXPECT_FALSE(CFilterGPen::apply({{3831, 0, 50, 50, 1}}));
    // A direction outside the list draws as "右上" (down-left).
    const PainterScene scene = PainterScene::random(25, 20, 6);
    EXPECT_EQ(gPenRun(scene, {{CFilterGPen::kTag, 0, 50, 5, 9}}).colour,
              gPenRun(scene, {{CFilterGPen::kTag, 0, 50, 5, 1}}).colour);
}
