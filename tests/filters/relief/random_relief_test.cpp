// The diffusion, wind and oil painting, whose patterns come from the per-thread generator: every
// pixel against references that draw from a model of the generator written from its
// definition, on random pictures with transparency and holes in the selection; the record
// clamps and codes; a streak length range of 0 still draws two-pixel streaks.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "engine/pinsel/engine.h"
#include "filters/common/runtime_random.h"
#include "filters/relief/relief_commands.h"
#include "tests/filters/relief/relief_test_rows.h"

namespace {

// Checks three random filters by running each beside a plain reference. Every such comparison
// seeds the runtime generator and a RandomModel with the same number, gives the filter one copy of
// a picture and the reference another, then compares colours, opacities and the final generator
// state. Equal states mean that equally many numbers were drawn, so a reference has to draw in the
// filter's order, even where a number goes unused. The generator keeps its state between runs, so
// it is seeded again before each comparison.
BoundRect randomReliefRect(int32_t l, int32_t t, int32_t r, int32_t b) {
    BoundRect rect;
    rect.set(l, t, r, b, false);
    return rect;
}

void expectSameOutput(const EffectTestPicture& got, const EffectTestPicture& want) {
    for (int32_t y = 0; y < got.height; ++y)
        for (int32_t x = 0; x < got.width; ++x) {
            for (int32_t k = 0; k < got.channels; ++k)
                ASSERT_EQ(got.out(k, x, y), want.out(k, x, y)) << "at " << x << "," << y;
            ASSERT_EQ(got.outAlpha(x, y), want.outAlpha(x, y)) << "at " << x << "," << y;
        }
}

void copyPixel(EffectTestPicture& p, int32_t tx, int32_t ty, int32_t fx, int32_t fy) {
    for (int32_t k = 0; k < p.channels; ++k)
        p.result[static_cast<size_t>(k)][p.at(tx, ty)] = p.in(k, fx, fy);
    p.resultOpacity[p.at(tx, ty)] = p.inAlpha(fx, fy);
}

}  // namespace

TEST(Diffusion, PixelsComeFromSelectedSourcesWithinTheRadius) {
    JQ::Pinsel::Engine engine;
    // 0 and 500 lie outside the range and become radius 1 and 400; the 400 case ends after the
    // radius check.
    for (int32_t strength : {1, 3, 0, 500}) {
        auto filter = CFilterDiffusion::apply({{3162, strength}});
        ASSERT_TRUE(filter);
        const int32_t r = std::clamp(strength, 1, 400);
        EXPECT_EQ(filter->radius, r);
        if (r > 3) continue;
        // r unselected rows above and below stand for the margins outside the layer.
        EffectTestPicture p(31, 12 + 2 * r);
        p.randomise(static_cast<uint32_t>(strength));
        p.punchMask(static_cast<uint32_t>(strength + 1));
        // A vertical offset may land in these unselected rows but never finds a usable source
        // there. The worked rows keep r rows away from both edges, so sy needs no bounds test
        // below.
        for (int32_t x = 0; x < p.width; ++x)
            for (int32_t m = 0; m < r; ++m) {
                p.mask[p.at(x, m)] = 0;
                p.mask[p.at(x, p.height - 1 - m)] = 0;
            }
        EffectTestPicture want = p;
        seedRuntimeRandom(77);
        RandomModel model{77};
        ReliefRows rows(p);
        for (int32_t y = r; y < p.height - r; ++y) {
            filter->processRows(engine, randomReliefRect(0, r, 30, p.height - r - 1), rows.row(y));
            for (int32_t i = 0; i < p.width; ++i) {
                // Two numbers are drawn for every pixel, x before y, even if the source is then
                // refused. With r = 3 a draw of 12 gives 12 % 7 - 3 = 2 columns to the right.
                const int32_t sx = model.next() % (2 * r + 1) - r + i;
                const int32_t sy = model.next() % (2 * r + 1) - r + y;
                // Only the source's selection counts, not that of the pixel being written. A
                // refused source leaves the result as it was before the run.
                if (sx >= 0 && sx < p.width && p.mask[p.at(sx, sy)] != 0)
                    copyPixel(want, i, y, sx, sy);
            }
        }
        expectSameOutput(p, want);
        EXPECT_EQ(runtimeRandomState(), model.state);
        EXPECT_TRUE(p.paddingIntact());
    }
    JQ::Pinsel::FilterMargins m;
    CFilterDiffusion::apply({{3162, 7}})->margins(m);
    EXPECT_EQ(m.top, 7);
    EXPECT_EQ(m.bottom, 7);
    EXPECT_EQ(m.left + m.right, 0);
    EXPECT_FALSE(CFilterDiffusion::apply({{3161, 7}}));
}

namespace {

// The wind over a picture, from the streak rule, drawing from the model.
void windReference(EffectTestPicture& p, int32_t direction, int32_t strength, RandomModel& model) {
    const int32_t e = std::max(p.width, p.height) / 2 * strength / 100;
    const bool columns = direction == 0 || direction == 1;
    const int32_t lines = columns ? p.width : p.height, length = columns ? p.height : p.width;
    // Turns a line and a step along it into x and y. Directions 0 and 2 start at the far end, so
    // their streaks run up or left.
    auto point = [&](int32_t line, int32_t k) {
        const int32_t along = (direction == 0 || direction == 2) ? length - 1 - k : k;
        return columns ? std::array<int32_t, 2>{line, along} : std::array<int32_t, 2>{along, line};
    };
    // The weights add up to 256, so the shift by 8 returns to the 16-bit range: white stays 65535.
    auto light = [&](std::array<int32_t, 2> q) {
        return (76 * p.in(0, q[0], q[1]) + 151 * p.in(1, q[0], q[1]) + 29 * p.in(2, q[0], q[1])) >>
               8;
    };
    for (int32_t line = 0; line < lines; ++line) {
        int32_t k = 0;
        while (k < length) {
            const auto q = point(line, k);
            const int32_t o = p.inAlpha(q[0], q[1]);
            if (o == 0) {
                ++k;
                continue;
            }
            // The ends of a line never start a streak, which also keeps step k + 1 below inside
            // the picture.
            if (k == 0 || k == length - 1) {
                copyPixel(p, q[0], q[1], q[0], q[1]);
                ++k;
                continue;
            }
            const auto next = point(line, k + 1);
            // A streak starts where the light falls by more than 2048 towards the next pixel, or
            // where an opacity below 40000 is greater than the next one's. Otherwise the pixel is
            // copied.
            if (light(q) - light(next) <= 2048 &&
                (o >= 40000 || o <= p.inAlpha(next[0], next[1]))) {
                copyPixel(p, q[0], q[1], q[0], q[1]);
                ++k;
                continue;
            }
            // Drawn even when e is 0 and the number has no effect, or the generator states would
            // part. With e = 4 a draw of 7 gives a length of 3 + 2 = 5; the longest is e + 1.
            const int32_t drawn = model.next();
            const int32_t n = (e == 0 ? 0 : drawn % e) + 2;
            for (int32_t j = 0; j < n && k + j < length; ++j) {
                const auto t = point(line, k + j);
                // f starts at 0, so the first pixel keeps its own values, and it stays below 1. It
                // is measured against the full n even when the line's end cuts the streak short.
                const float f = static_cast<float>(j) / static_cast<float>(n);
                const int32_t to = p.inAlpha(t[0], t[1]);
                // A transparent target takes the streak's colour undiluted; only the opacity is
                // mixed, so 60000 running over 0 at f = 0.5 leaves 30000.
                for (int32_t c = 0; c < 3; ++c)
                    p.result[static_cast<size_t>(c)][p.at(t[0], t[1])] =
                        to != 0 ? static_cast<uint16_t>(
                                      (1 - f) * static_cast<float>(p.in(c, q[0], q[1])) +
                                      f * static_cast<float>(p.in(c, t[0], t[1])))
                                : p.in(c, q[0], q[1]);
                p.resultOpacity[p.at(t[0], t[1])] = static_cast<uint16_t>(
                    (1 - f) * static_cast<float>(o) + f * static_cast<float>(to));
            }
            // Skips the whole streak, so pixels it covered can't start one of their own. k may
            // pass the end of the line, which ends the loop.
            k += n;
        }
    }
}

}  // namespace

TEST(Wind, EveryDirectionMatchesTheStreakRule) {
    // Record directions (where the needle points) and the engine's codes.
    const std::array<std::pair<int32_t, int32_t>, 6> directions{{{0, kWindLeft},
                                                                 {1, kWindUp},
                                                                 {2, kWindRight},
                                                                 {3, kWindDown},
                                                                 {4, kWindLeft},
                                                                 {-2, kWindLeft}}};
    for (auto [record, code] : directions) {
        for (int32_t strength : {20, 100, 1}) {
            auto filter = CFilterWind::apply({{3197, strength, record}});
            ASSERT_TRUE(filter);
            // The record values 4 and -2 lie outside 0 to 3 and fall back to left.
            EXPECT_EQ(filter->direction, code);
            EffectTestPicture p(40, 33);
            p.randomise(static_cast<uint32_t>(record * 5 + strength));
            EffectTestPicture want = p;
            seedRuntimeRandom(5);
            RandomModel model{5};
            CountingProgress progress;
            filter->renderRegion(p.region(), progress);
            windReference(want, code, strength, model);
            SCOPED_TRACE(testing::Message() << "direction " << record << " strength " << strength);
            expectSameOutput(p, want);
            EXPECT_EQ(runtimeRandomState(), model.state);
            EXPECT_EQ(progress.total, code <= kWindDown ? 40 : 33);
        }
    }
    EXPECT_EQ(CFilterWind::apply({{3197, 0, 0}})->strength, 1);
    EXPECT_EQ(CFilterWind::apply({{3197, 101, 0}})->strength, 100);
    EXPECT_FALSE(CFilterWind::apply({{3198, 20, 0}}));
}

TEST(Wind, NoStreakLengthRangeStillDrawsShortStreaks) {
    // Strength 1 on a 50-pixel side: e = 25 x 1 / 100 = 0.
    EffectTestPicture p(50, 3);
    p.fill({0, 0, 0}, 0xFFFF);
    for (int32_t c = 0; c < 3; ++c) p.source[static_cast<size_t>(c)][p.at(20, 1)] = 60000;
    p.reset();
    auto filter = CFilterWind::apply({{3197, 1, 2}});  // streaks running right
    seedRuntimeRandom(1);
    EffectProgress quiet;
    filter->renderRegion(p.region(), quiet);
    EXPECT_EQ(p.out(0, 20, 1), 60000);
    EXPECT_EQ(p.out(0, 21, 1), 30000);  // half way into the black pixel
    EXPECT_EQ(p.out(0, 22, 1), 0);
    // Only the step from column 20 to 21 falls by more than 2048; the step from 19 to 20 rises and
    // the other rows are flat, so nothing else draws.
    RandomModel once{1};
    once.next();  // exactly one number drawn for the one streak
    EXPECT_EQ(runtimeRandomState(), once.state);
}

namespace {

// Stamps into the result in drawing order, so a later dab covers an earlier one. Samples are read
// from the source, never from paint already laid down.
void oilReference(EffectTestPicture& p, int32_t spread, RandomModel& model) {
    const int32_t w = p.width, h = p.height;
    auto put = [&](int32_t x, int32_t y, const std::array<uint16_t, 4>& c) {
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        for (int32_t k = 0; k < 3; ++k)
            p.result[static_cast<size_t>(k)][p.at(x, y)] = c[static_cast<size_t>(k)];
        p.resultOpacity[p.at(x, y)] = c[3];
    };
    // Light cells, then shadow cells, of the four shapes.
    static const std::array<std::vector<std::array<int32_t, 4>>, 4> kShapes{{
        {{0, -1, 0, 1}, {-1, -1, 1, 1}, {-1, 0, 1, 0}},
        {{0, -2, 0, 2}, {0, -1, 0, 1}, {-1, -1, 1, 1}, {-1, 0, 1, 0}, {-1, 1, 1, -1}},
        {{-1, 0, -1, 1}, {0, -1, 0, 1}, {1, -1, 1, 0}},
        {{-1, -1, -1, 0}, {0, -1, 0, 1}, {1, 0, 1, 1}},
    }};
    // Starting at 1 makes one sample fewer than the quotient: 37 x 29 / 9 = 119 gives 118. The
    // 64-bit product keeps large areas from overflowing.
    for (int64_t i = 1; i < int64_t{w} * h / 9; ++i) {
        const int32_t y = model.next() % h;
        const int32_t x = model.next() % w;
        // A transparent sample has used its two numbers and stamps nothing; any other uses three
        // more per dab, for dy, dx and the shape.
        if (p.inAlpha(x, y) == 0) continue;
        const std::array<uint16_t, 4> light{p.in(0, x, y), p.in(1, x, y), p.in(2, x, y),
                                            p.inAlpha(x, y)};
        std::array<uint16_t, 4> dark = light;
        // Shadows are 2560 darker and stop at 0: 10000 becomes 7440, 1000 becomes 0. The opacity
        // in the fourth place is kept.
        for (size_t k = 0; k < 3; ++k)
            dark[k] = static_cast<uint16_t>(std::max(0, light[k] - 2560));
        for (int32_t d = 0; d < spread; ++d) {
            // Offsets run from -1 to 1 for a spread of 3 and from -6 to 5 for 12, so an even
            // spread leans up and left.
            const int32_t dy = model.next() % spread + y - spread / 2;
            const int32_t dx = model.next() % spread + x - spread / 2;
            put(dx, dy, light);
            const auto& shape = kShapes[static_cast<size_t>(model.next() % 4)];
            // Each entry holds the light cell's x and y, then the shadow cell's. No cell occurs
            // twice within a shape, so the two loops don't overwrite each other.
            for (const auto& cell : shape) put(dx + cell[0], dy + cell[1], light);
            for (const auto& cell : shape) put(dx + cell[2], dy + cell[3], dark);
        }
    }
}

}  // namespace

TEST(Oilpicture, DabsMatchTheStampRule) {
    for (int32_t touch : {1, 5, 10, 0, 99}) {
        auto filter = CFilterOilpicture::apply({{3167, touch, 2}});
        ASSERT_TRUE(filter);
        EXPECT_EQ(filter->spread, std::clamp(touch, 1, 10) + 2);
        EXPECT_EQ(filter->variant, 2);
        EffectTestPicture p(37, 29);
        p.randomise(static_cast<uint32_t>(touch + 3));
        EffectTestPicture want = p;
        seedRuntimeRandom(12345);
        RandomModel model{12345};
        CountingProgress progress;
        filter->renderRegion(p.region(), progress);
        oilReference(want, filter->spread, model);
        SCOPED_TRACE(testing::Message() << "touch " << touch);
        expectSameOutput(p, want);
        EXPECT_EQ(runtimeRandomState(), model.state);
        EXPECT_EQ(progress.total, 37 * 29 / 144);
        // Total and steps both come to 7: 1073 / 144, and one step for every 16 of the 118
        // samples.
        EXPECT_EQ(progress.steps, (37 * 29 / 9 - 1) / 16);
        EXPECT_TRUE(p.paddingIntact());
    }
    EXPECT_STREQ(CFilterOilpicture::apply({{3167, 5, 0}})->displayName(), "油絵");
    EXPECT_FALSE(CFilterOilpicture::apply({{3168, 5, 0}}));
}

// Pictures many rows tall, so dabs overlap across row bands and land on the top and bottom
// rows; the last dab over a pixel must win as when stamped in drawing order.
TEST(Oilpicture, TallPicturesMatchTheStampRule) {
    struct TallCase {
        int32_t width, height, touch;
        bool transparency;
    };
    for (const TallCase c :
         {TallCase{23, 150, 10, true}, TallCase{17, 97, 1, false}, TallCase{5, 260, 6, true}}) {
        auto filter = CFilterOilpicture::apply({{3167, c.touch, 0}});
        ASSERT_TRUE(filter);
        EffectTestPicture p(c.width, c.height);
        p.randomise(static_cast<uint32_t>(c.height), c.transparency);
        EffectTestPicture want = p;
        seedRuntimeRandom(777);
        RandomModel model{777};
        EffectProgress quiet;
        filter->renderRegion(p.region(), quiet);
        oilReference(want, filter->spread, model);
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        expectSameOutput(p, want);
        EXPECT_EQ(runtimeRandomState(), model.state);
        EXPECT_TRUE(p.paddingIntact());
    }
}

TEST(Oilpicture, TinyAreasAndOtherLayoutsAreLeftAlone) {
    auto filter = CFilterOilpicture::apply({{3167, 5, 0}});
    EffectTestPicture tiny(2, 3);  // 6 / 9 samples: none
    tiny.randomise(1, false);
    seedRuntimeRandom(9);
    EffectProgress quiet;
    filter->renderRegion(tiny.region(), quiet);
    EXPECT_EQ(runtimeRandomState(), 9u);
    // 20 x 20 pixels would give 43 samples, so it is the single channel that stops the filter
    // here, before its first draw.
    EffectTestPicture grey(20, 20, 1);
    grey.randomise(2, false);
    filter->renderRegion(grey.region(), quiet);
    EXPECT_EQ(runtimeRandomState(), 9u);
    EXPECT_EQ(grey.result, grey.source);
}
