// Scratch and line drawing against references written from their rules with a model of the
// generator, on random pictures with transparency; short regions, the engines through the
// driver, and the line drawing's numbers.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <thread>

#include "engine/storage/ramp/color_hsv.h"
#include "filters/common/runtime_random.h"
#include "filters/light/region_test_image.h"
#include "filters/strokes/stroke_commands.h"

using regiontest::GeneratorModel;
using regiontest::RegionTestImage;

namespace {

// Runs fn on a new thread whose generator starts at state 1, as the references draw.
template <class Fn>
void onFreshThread(Fn&& fn) {
    // The thread is joined before returning because fn is held by reference and writes to the
    // caller's locals, which are read right after the call.
    std::thread([&fn] {
        seedRuntimeRandom(1);
        fn();
    }).join();
}

// The order of draws is part of the rule: x, y, the length, then one number per step. One draw
// more or less would shift each later scratch. k is the base length and h half the band width.
void scratchReference(RegionTestImage& im, int32_t k, int32_t h) {
    GeneratorModel g;
    const int32_t w = im.width, ht = im.height;
    auto band = [&](int64_t start, int64_t row, const std::vector<uint16_t>& colour) {
        if (row < 0 || row >= ht) return;
        // A band within the picture covers 2h pixels, one touching an edge 2h + 1. With h = 2,
        // start 10 paints 10 to 13, while start -1 runs to 3 and paints 0 to 3. At the right edge
        // the extra pixel lies outside and is clipped, so it shows only on the left.
        const bool inside = start >= 0 && start + 2 * h < w;
        const int64_t last = inside ? start + 2 * h - 1 : start + 2 * h;
        for (int64_t x = start; x <= last; ++x)
            if (x >= 0 && x < w)
                for (size_t c = 0; c < im.result.size(); ++c)
                    im.result[c][im.at(x, row)] = colour[c];
    };
    // Integer division gives one round per full 20 rows, so a picture of 19 rows gets none and 45
    // rows get two. Each round draws as many scratches as the picture is wide.
    for (int32_t round = 0; round < ht / 20; ++round)
        for (int32_t s = 0; s < w; ++s) {
            const int32_t x0 = g.next() % w, y0 = g.next() % ht;
            std::vector<uint16_t> colour;
            // The colour comes from the source and not from the result, so earlier scratches never
            // tint later ones; their order matters only where they overlap.
            for (size_t c = 0; c < im.source.size(); ++c) colour.push_back(im.src(c, x0, y0));
            // n lies between k and 2k, and the loop below includes it: k = 10 gives 11 to 21
            // steps.
            const int32_t n = k + g.next() % (k + 1);
            for (int32_t i = 0; i <= n; ++i) {
                // For r of 1 or 2 the band at y0 - i moves right and the one at y0 + i left; for 0
                // they swap sides. The choice is drawn anew for each step, so one scratch can
                // change sides from row to row. At i = 0 both bands fall on the same span.
                const int32_t r = g.next() % 3;
                const int64_t a = x0 + i - h, b = x0 - i - h;
                band(r != 0 ? a : b, y0 - i, colour);
                band(r != 0 ? b : a, y0 + i, colour);
            }
        }
}

void lineReference(RegionTestImage& im, int32_t length, int32_t divisions, int32_t base) {
    GeneratorModel g;
    const int32_t w = im.width, h = im.height;
    // The length must be at least 4, or the inner division gives 0 and the outer one divides by
    // it. The records are clamped to that minimum.
    const int32_t perStep = std::max(w / (length / 4), 25);
    int32_t jitter = 0;
    int64_t counter = 0;
    for (int32_t round = 0; round < h; ++round)
        for (int32_t n = 0; n < perStep; ++n) {
            const int32_t x0 = g.next() % w, y0 = g.next() % h;
            int32_t c[3] = {im.src(0, x0, y0), im.src(1, x0, y0), im.src(2, x0, y0)};
            const uint16_t o = im.sourceOpacity[im.at(x0, y0)];
            // The counter runs on across rounds, so every second line of the whole picture is
            // varied, starting with the second.
            if (counter++ % 2 == 1) {
                // s runs 1, 2, ... 7, 0 and then repeats. Odd percentages brighten and even ones
                // darken: a channel of 10000 becomes 10100 on the first varied line and 9800 on
                // the next. At s = 0 the colour stays as it is. Only brightening can pass 65535,
                // so only that branch is capped.
                const int32_t s = (jitter + 1) % 8;
                for (int32_t& v : c)
                    v = jitter % 2 ? v - v * s / 100 : std::min(v + v * s / 100, 65535);
                jitter = s;
            }
            const JQ::ColorHSV hsv =
                JQ::rgbToHsvFloat(static_cast<uint16_t>(c[0]), static_cast<uint16_t>(c[1]),
                                  static_cast<uint16_t>(c[2]));
            int32_t q = 0;
            // Greys and black have no usable hue and keep q = 0, which leaves them on the base
            // angle.
            if (hsv.saturation != 0 && hsv.value != 0) {
                // A line looks the same after half a turn, so hues 180 degrees apart share an
                // angle.
                const float hue = hsv.hue >= 180 ? hsv.hue - 180 : hsv.hue;
                const float step = 180.0f / static_cast<float>(divisions);
                // The hue is rounded down to a multiple of the step, then to whole degrees. With
                // 16 divisions the step is 11.25; a folded hue of 60 holds 5 whole steps, 56.25,
                // and gives 56.
                q = static_cast<int32_t>(step * std::trunc(hue / step));
            }
            int32_t theta = q + base;
            // Both q and the base are below 180, so one subtraction brings the sum back into
            // range. This is why callers pass the base through byLineAngle.
            if (theta >= 180) theta -= 180;
            const double radians = theta * 3.1415927 / 180;
            // e and f are half the line, cut to whole pixels. Angle 0 is upright and 90 level:
            // length 30 at angle 0 gives e = 0 and f = -15, so the walk goes from y0 - 15 to y0 +
            // 14.
            const auto e = static_cast<int64_t>((-length / 2) * std::sin(radians));
            const auto f = static_cast<int64_t>((-length / 2) * std::cos(radians));
            // The far end is not drawn. If both differences were 0 the count would be 0 too, and
            // neither division below would run.
            const int64_t dx = 2 * e, dy = -2 * f, count = std::max(std::abs(dx), std::abs(dy));
            for (int64_t i = 0; i < count; ++i) {
                // The point i of the 16.16 walk from (x0 - e, y0 + f).
                int64_t fx = 0, fy = 0;
                // The longer axis moves one whole pixel per point and the other a 16.16 fraction
                // cut toward zero. For dx = -20 and dy = 30, x moves by -43690 per row.
                if (std::abs(dx) >= std::abs(dy)) {
                    fx = ((x0 - e) << 16) + i * (dx < 0 ? -65536 : 65536);
                    fy = ((y0 + f) << 16) + i * (dy * 65536 / std::abs(dx));
                } else {
                    fx = ((x0 - e) << 16) + i * (dx * 65536 / std::abs(dy));
                    fy = ((y0 + f) << 16) + i * (dy < 0 ? -65536 : 65536);
                }
                // The shift rounds down, so a point just left of the picture lands in column -1
                // and is skipped instead of being drawn in column 0.
                const int64_t px = fx >> 16, py = fy >> 16;
                // The walk goes on after a point outside, since a line may start off the picture
                // and enter it later.
                if (px < 0 || py < 0 || px >= w || py >= h) continue;
                for (size_t k = 0; k < 3; ++k)
                    im.result[k][im.at(px, py)] = static_cast<uint16_t>(c[k]);
                // The whole line takes the opacity of its starting pixel, as it does the colour;
                // the varying above leaves opacity alone.
                im.resultOpacity[im.at(px, py)] = o;
            }
        }
}

}  // namespace

TEST(Scratch, MatchesTheReferenceOnFourPlanes) {
    struct Case {
        int32_t w, h, length;
    };
    for (const Case& c : {Case{37, 45, 0}, Case{64, 40, 7}, Case{23, 61, 20}}) {
        RegionTestImage image(c.w, c.h, 4);
        image.randomise(static_cast<uint32_t>(c.length + 1));
        auto engine = CFilterScratch::apply({{3171, c.length, 3}});
        ASSERT_TRUE(engine);
        onFreshThread([&] { renderScratches(engine->params(), image.planes(), [] {}); });
        // The copy has the same random source but also the engine's result, so it is restarted
        // before the reference draws.
        RegionTestImage want = image;
        want.restart();
        scratchReference(want, engine->params().base, engine->params().half);
        EXPECT_EQ(image.result, want.result) << c.w << "x" << c.h;
        // This rules out a match between two pictures on which nothing was drawn.
        EXPECT_NE(image.result, image.source);
        EXPECT_EQ(image.resultOpacity, image.sourceOpacity) << "opacity is never written";
    }
}

TEST(Scratch, BandsAndBatchesDrawAsWholeScratchesInTurn) {
    // Five planes and scratches of up to 69 rows (flags and colours beyond the inline ones), in
    // bands of a few rows and batches of a few scratches, against the reference drawn in turn.
    struct Case {
        int32_t w, h, planes;
        ScratchParams params;
        StrokeBatching batching;
    };
    // The batching pairs are rows per band and scratches per batch. They differ from the picture
    // sizes so that scratches get cut at band and batch borders; the last case runs with the
    // defaults.
    for (const Case& c : {Case{40, 173, 5, {34, 17}, {3, 50}}, Case{41, 160, 3, {10, 5}, {1, 7}},
                          Case{33, 120, 4, {23, 11}, {7, 1}}, Case{29, 101, 5, {34, 17}, {}}}) {
        RegionTestImage image(c.w, c.h, c.planes);
        image.randomise(static_cast<uint32_t>(c.w));
        int32_t steps = 0;
        onFreshThread([&] {
            renderScratches(
                c.params, image.planes(), [&] { ++steps; }, c.batching);
        });
        RegionTestImage want = image;
        want.restart();
        scratchReference(want, c.params.base, c.params.half);
        EXPECT_EQ(image.result, want.result)
            << c.w << "x" << c.h << " bands " << c.batching.bandRows;
        // The step callback fires once per round of the rule, however the work is split: 173 rows
        // give 8 calls.
        EXPECT_EQ(steps, c.h / 20);
    }
}

TEST(Scratch, ShortRegionsDrawNothing) {
    RegionTestImage image(50, 19);
    image.randomise(4);
    int32_t steps = 0;
    uint32_t state = 0;
    onFreshThread([&] {
        renderScratches({4, 2}, image.planes(), [&] { ++steps; });
        // The state is read on the drawing thread, the one that was seeded; still 1, it shows that
        // no number was taken.
        state = runtimeRandomState();
    });
    EXPECT_EQ(image.result, image.source);
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(state, 1u) << "no number drawn";
}

TEST(LineDrawing, MatchesTheReference) {
    struct Case {
        int32_t w, h, length, divisions, angle;
    };
    // Lines per round come to 25 (from 14), 45, 25 (from 5) and 25 (from 0), so both the minimum
    // and the plain quotient are used. In the last case the lines are far longer than the picture,
    // which tests the clipping.
    for (const Case& c : {Case{100, 30, 30, 16, 0}, Case{45, 52, 4, 1, -10},
                          Case{70, 33, 57, 180, 200}, Case{20, 20, 500, 7, 90}}) {
        RegionTestImage image(c.w, c.h);
        image.randomise(static_cast<uint32_t>(c.length));
        auto engine = CFilterByLine::apply({{3201, c.length, c.divisions, c.angle}});
        ASSERT_TRUE(engine);
        int32_t steps = 0;
        onFreshThread([&] {
            renderByLines(engine->params(), engine->table(), image.planes(), [&] { ++steps; });
        });
        RegionTestImage want = image;
        want.restart();
        lineReference(want, c.length, c.divisions, byLineAngle(c.angle));
        EXPECT_EQ(image.result, want.result) << c.w << "x" << c.h << " " << c.length;
        EXPECT_EQ(image.resultOpacity, want.resultOpacity);
        // One step is reported per round, and there are as many rounds as rows.
        EXPECT_EQ(steps, c.h);
    }
}

TEST(LineDrawing, BandsAndBatchesDrawAsWholeLinesInTurn) {
    // Steep, shallow, level and upright lines crossing bands of one to a few rows, in batches
    // down to one round, against the reference drawn line by line.
    struct Case {
        int32_t w, h, length, divisions, angle;
        StrokeBatching batching;
    };
    for (const Case& c : {Case{60, 90, 30, 16, 0, {3, 100}}, Case{47, 75, 57, 180, 200, {1, 1}},
                          Case{80, 64, 4, 1, 90, {2, 30}}, Case{33, 140, 120, 7, 45, {5, 400}},
                          Case{25, 51, 500, 3, 135, {4, 10}}}) {
        RegionTestImage image(c.w, c.h);
        image.randomise(static_cast<uint32_t>(c.length + c.w));
        auto engine = CFilterByLine::apply({{3201, c.length, c.divisions, c.angle}});
        ASSERT_TRUE(engine);
        int32_t steps = 0;
        onFreshThread([&] {
            renderByLines(
                engine->params(), engine->table(), image.planes(), [&] { ++steps; }, c.batching);
        });
        RegionTestImage want = image;
        want.restart();
        lineReference(want, c.length, c.divisions, byLineAngle(c.angle));
        EXPECT_EQ(image.result, want.result) << c.w << "x" << c.h << " " << c.length;
        EXPECT_EQ(image.resultOpacity, want.resultOpacity) << c.length;
        EXPECT_EQ(steps, c.h);
    }
}

TEST(LineDrawing, Numbers) {
    // Angles are reduced to 0 to 179, negative ones upwards. INT32_MIN leaves a remainder of -128
    // when divided by 180, which becomes 52.
    for (auto [in, out] : {std::pair<int64_t, int32_t>{-10, 170},
                           {200, 20},
                           {180, 0},
                           {-180, 0},
                           {179, 179},
                           {-1, 179},
                           {INT32_MIN, 52},
                           {INT32_MAX, 127}})
        EXPECT_EQ(byLineAngle(in), out) << in;
    EXPECT_EQ(byLineLinesPerStep(100, 30), 25) << "100 / 7 = 14, raised to 25";
    EXPECT_EQ(byLineLinesPerStep(1000, 30), 142);
    EXPECT_EQ(byLineLinesPerStep(10, 4), 25);
    // Divisions 1: every chromatic colour falls on the base angle; greys always do.
    EXPECT_EQ(byLineHueAngle(0xFFFF, 0x1000, 0x8000, 1), 0);
    EXPECT_EQ(byLineHueAngle(0x4000, 0x4000, 0x4000, 16), 0);
    EXPECT_EQ(byLineHueAngle(0, 0xFFFF, 0, 16), 112) << "hue 120 in steps of 11.25";
    EXPECT_EQ(byLineHueAngle(0, 0, 0xFFFF, 16), 56) << "hue 240 less 180";
}

TEST(StrokeRecords, ChecksAndClamps) {
    struct ScratchCase {
        int32_t length, base, half;
    };
    // The rows fit base = length + 3, with the length held between 1 and 20, and half = base / 2
    // rounded down: 20 and 25 both give 23 and 11.
    for (const ScratchCase& c : {ScratchCase{0, 4, 2}, ScratchCase{1, 4, 2}, ScratchCase{7, 10, 5},
                                 ScratchCase{20, 23, 11}, ScratchCase{25, 23, 11}}) {
        auto engine = CFilterScratch::apply({{3171, c.length, 99}});
        ASSERT_TRUE(engine);
        EXPECT_EQ(engine->params().base, c.base) << c.length;
        EXPECT_EQ(engine->params().half, c.half) << c.length;
    }
    // Each field is below its range here and above it in the next record; the angle wraps instead
    // of being clamped.
    auto line = CFilterByLine::apply({{3201, 2, 0, -10}});
    EXPECT_EQ(line->params().length, 4);
    EXPECT_EQ(line->params().divisions, 1);
    EXPECT_EQ(line->params().baseAngle, 170);
    line = CFilterByLine::apply({{3201, 600, 200, 200}});
    EXPECT_EQ(line->params().length, 500);
    EXPECT_EQ(line->params().divisions, 180);
    EXPECT_EQ(line->params().baseAngle, 20);
    // The table holds sines by degree, then cosines from index 180: sin 30 and cos 60 are both
    // 0.5.
    EXPECT_NEAR(line->table()[30], 0.5, 1e-6);
    EXPECT_NEAR(line->table()[180 + 60], 0.5, 1e-6);
    struct WrinkleCase {
        std::array<int32_t, 5> record;
        int32_t strength, level;
        int64_t variant;
        bool smooth;
    };
    // The variant is the record's number less one, held in 64 bits so that INT32_MIN does not
    // overflow. Strength is kept in 1 to 200 and level in 1 to 9. The smooth flag is on for 0x101
    // but off for 0x100, so bit 8 does not count.
    for (const WrinkleCase& c :
         {WrinkleCase{{3176, 30, 6, 1, 0}, 30, 6, 0, false},
          WrinkleCase{{3176, 0, 0, 2, 0x101}, 1, 1, 1, true},
          WrinkleCase{{3176, 300, 10, INT32_MIN, 0x100}, 200, 9, int64_t{INT32_MIN} - 1, false}}) {
        CFilterWrinkles::Record r;
        r.fields = c.record;
        auto engine = CFilterWrinkles::apply(r);
        ASSERT_TRUE(engine);
        EXPECT_EQ(engine->params().strength, c.strength);
        EXPECT_EQ(engine->params().level, c.level);
        EXPECT_EQ(engine->params().variant, c.variant);
        EXPECT_EQ(engine->params().smooth, c.smooth);
    }
    // Each command refuses a record whose first field is not its own tag, even another stroke
    // command's.
    EXPECT_FALSE(CFilterScratch::apply({{3172, 7, 3}}));
    EXPECT_FALSE(CFilterByLine::apply({{3171, 30, 16, 0}}));
    EXPECT_FALSE(CFilterWrinkles::apply({{0, 30, 6, 1, 0}}));
    CFilterWrinkles command;
    // The record is five 32-bit fields, 20 bytes; these blobs are one field short and one too
    // long.
    EXPECT_FALSE(command.loadParams(std::vector<uint8_t>(16)));
    EXPECT_FALSE(command.loadParams(std::vector<uint8_t>(24)));
}

TEST(StrokeDriver, EnginesWriteBackWhatTheyPainted) {
    RegionTestImage image(130, 70);
    image.randomise(17);
    struct Case {
        std::unique_ptr<JQ::Pinsel::Filter> engine;
        std::function<void(RegionTestImage&)> render;
        const char* name;
    };
    auto scratch = CFilterScratch::apply({{3171, 9, 3}});
    auto line = CFilterByLine::apply({{3201, 20, 16, 30}});
    // The parameters and the table are copied before the engines are moved into the cases, which
    // leaves scratch and line null. The render lambdas refer to these copies.
    const ScratchParams sp = scratch->params();
    const ByLineParams lp = line->params();
    const ByLineTable table = line->table();
    std::vector<Case> cases;
    cases.push_back({std::move(scratch),
                     [&](RegionTestImage& im) { renderScratches(sp, im.planes(), [] {}); },
                     "scratch"});
    cases.push_back({std::move(line),
                     [&](RegionTestImage& im) { renderByLines(lp, table, im.planes(), [] {}); },
                     "line drawing"});
    for (Case& c : cases) {
        // The image is shared by the cases, so the strokes of the previous one are cleared first.
        image.restart();
        onFreshThread([&] { c.render(image); });
        auto doc = regiontest::documentOf(image);
        // The engine runs on its own fresh thread, seeded like the direct render, so both draw the
        // same numbers and the layer can be compared pixel by pixel.
        onFreshThread([&] { regiontest::runOnDocument(*c.engine, *doc); });
        EXPECT_EQ(regiontest::layerMismatches(*doc, image), 0) << c.name;
    }
}
