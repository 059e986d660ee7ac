// The blind: bar spacing and shading from the given numbers, and whole runs against a reference
// written from the formulas; vertical slats against transposing, filtering and transposing back.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "filters/third/commands/cfilter_blind.h"
#include "filters/third/engines/blind_bars.h"
#include "tests/filters/third/painter_scene.h"

using paintertest::PainterScene;

namespace {

// Shade of row r of a slat of size s under a bar of darkness t; -1 for white.
int32_t blindReferenceShade(int32_t type, double t, int32_t s, int32_t r) {
    const auto f = int32_t(t);
    const double frac = t - f;
    if (type == 0) {
        if (r < f) return 0;
        const auto g = int32_t(65535 - frac * 65535);
        return r == f && g != 65535 ? g : -1;
    }
    double e = frac;
    int32_t n = 0;
    if (f > 0) {
        e = f % 2 ? frac / 2 : frac / 2 + 0.5;
        n = f % 2 ? f : f - 1;
    }
    const auto g = int32_t((1 - e) * 65535);
    int32_t start = std::max(s / 2 - (f + 1) / 2, 0);
    if (g != 65535) {
        if (r == start) return g;
        ++start;
    }
    if (r >= start && r < start + n) return 0;
    if (g != 65535 && n > 0 && r == start + n) return g;
    return -1;
}

// The blind over a horizontal scene: per pixel its shade (white where no bar).
PainterScene blindReference(const PainterScene& in, int32_t type, int32_t s, int32_t smoothing) {
    const int32_t step = std::clamp((100 - smoothing) * s / 100, 1, s);
    PainterScene out = in;
    for (int32_t y = 0; y < in.height; ++y)
        for (int32_t x = 0; x < in.width; ++x) {
            if (!in.selected(x, y)) continue;
            const int32_t top = y / s * s, x0 = x / step * step;
            uint64_t sum[3] = {}, n = 0;
            for (int32_t v = top; v < std::min(top + s, in.height); ++v)
                for (int32_t u = x0; u < std::min(x0 + s, in.width); ++u) {
                    if (!in.selected(u, v) || in.alpha(u, v) == 0) continue;
                    for (size_t c = 0; c < 3; ++c) sum[c] += in.rgb(u, v)[c];
                    ++n;
                }
            int32_t luma = 0;
            if (n) {
                paintertest::Rgb16 mean;
                for (size_t c = 0; c < 3; ++c) mean[c] = uint16_t(sum[c] / n);
                luma = (76 * mean[0] + 151 * mean[1] + 29 * mean[2]) / 256;
            }
            const double t = (65535.0 - luma) * s / 65535.0;
            const int32_t shade = blindReferenceShade(type, t, s, y - top);
            const auto v = uint16_t(shade < 0 ? 65535 : shade);
            out.colour[out.at(x, y)] = {v, v, v};
            out.opacity[out.at(x, y)] = 0xFFFF;
        }
    return out;
}

// Pixels (of the selected ones) whose colour differs from the reference by more than 1.
int32_t blindMismatches(const PainterScene& got, const PainterScene& want) {
    int32_t off = 0;
    for (int32_t y = 0; y < want.height; ++y)
        for (int32_t x = 0; x < want.width; ++x) {
            EXPECT_EQ(got.alpha(x, y), want.alpha(x, y)) << x << "," << y;
            if (want.alpha(x, y) == 0) continue;  // no colour to compare
            for (size_t c = 0; c < 3; ++c)
                if (std::abs(got.rgb(x, y)[c] - want.rgb(x, y)[c]) > 1) {
                    ++off;
                    break;
                }
        }
    return off;
}

std::unique_ptr<FilterBlindWithData> blindEngine(int32_t type, int32_t size, int32_t smoothing,
                                                 int32_t direction) {
    return CFilterBlind::apply({{CFilterBlind::kTag, type, size, smoothing, direction}});
}

}  // namespace

TEST(Blind, BarStepAndBarShades) {
    EXPECT_EQ(blindBarStep(50, 10), 5);
    EXPECT_EQ(blindBarStep(100, 10), 1);
    EXPECT_EQ(blindBarStep(1, 10), 9);
    EXPECT_EQ(blindBarStep(1, 4), 3);
    // Black: a full slat of black rows, no shaded row; white: nothing.
    EXPECT_EQ(blindBarRows(blindBarsFromTop, blindDarkness(0, 10), 10),
              std::vector<int32_t>(10, 0));
    EXPECT_EQ(blindBarRows(blindBarsFromTop, blindDarkness(65535, 10), 10),
              std::vector<int32_t>(10, -1));
    // 2.25 rows from the top: two black rows and one at three quarters.
    EXPECT_EQ(blindBarRows(blindBarsFromTop, 2.25f, 6),
              (std::vector<int32_t>{0, 0, 49151, -1, -1, -1}));
    // Centred, darkness under one row: a single shaded row in the middle.
    EXPECT_EQ(blindBarRows(blindBarsCentred, 0.5f, 8),
              (std::vector<int32_t>{-1, -1, -1, -1, 32767, -1, -1, -1}));
    // Centred 3.5: e = 0.25, three black rows between two shaded ones.
    EXPECT_EQ(blindBarRows(blindBarsCentred, 3.5f, 8),
              (std::vector<int32_t>{-1, -1, 49151, 0, 0, 0, 49151, -1}));
}

TEST(Blind, BlackAndWhitePictures) {
    for (const uint16_t grey : {0, 65535}) {
        PainterScene scene(23, 17);
        for (auto& c : scene.colour) c = {grey, grey, grey};
        auto engine = blindEngine(0, 10, 50, 0);
        ASSERT_TRUE(engine);
        const PainterScene out = scene.run(*engine);
        const auto want = uint16_t(grey == 0 ? 0 : 65535);
        for (const auto& c : out.colour) ASSERT_EQ(c, (paintertest::Rgb16{want, want, want}));
    }
}

TEST(Blind, RunsMatchTheFormulas) {
    struct Case {
        int32_t type, size, smoothing;
    } cases[] = {{0, 10, 50}, {1, 10, 50}, {0, 4, 100}, {1, 7, 1}, {1, 13, 70}};
    PainterScene scene = PainterScene::random(41, 33, 3, 5);
    scene.selectCells(8);
    for (const Case& c : cases) {
        auto engine = blindEngine(c.type, c.size, c.smoothing, 0);
        ASSERT_TRUE(engine);
        const int32_t off =
            blindMismatches(scene.run(*engine), blindReference(scene, c.type, c.size, c.smoothing));
        EXPECT_LE(off * 100, scene.width * scene.height) << c.type << " " << c.size;
    }
}

TEST(Blind, VerticalSlatsAreTheTransposedRun) {
    PainterScene scene = PainterScene::random(29, 38, 4, 7);
    scene.selectCells(2);
    for (const int32_t type : {0, 1}) {
        auto vertical = blindEngine(type, 9, 40, 1);
        auto horizontal = blindEngine(type, 9, 40, 0);
        ASSERT_TRUE(vertical && horizontal);
        const PainterScene got = scene.run(*vertical);
        const PainterScene want = scene.transposed().run(*horizontal).transposed();
        EXPECT_EQ(got.colour, want.colour) << type;
        EXPECT_EQ(got.opacity, want.opacity) << type;
        EXPECT_EQ(
            blindMismatches(got, blindReference(scene.transposed(), type, 9, 40).transposed()), 0);
    }
}

TEST(Blind, RecordRules) {
    CFilterBlind command;
    CFilterBase& run = command;
    EXPECT_EQ(run.paramSize(), 20);
    EXPECT_EQ(run.macroId(), 576);
    EXPECT_FALSE(blindEngine(2, 10, 50, 0));
    EXPECT_FALSE(blindEngine(-1, 10, 50, 0));
    EXPECT_FALSE(CFilterBlind::apply({{3791, 0, 10, 50, 0}}));
    // Sizes and smoothing outside the dialog's range run as the nearest dialog value.
    PainterScene scene = PainterScene::random(30, 20, 9);
    const struct {
        int32_t size, smoothing, heldSize, heldSmoothing;
    } held[] = {{0, 50, 4, 50}, {-7, 0, 4, 1}, {900, 300, 200, 100}};
    for (const auto& h : held) {
        auto wild = blindEngine(0, h.size, h.smoothing, 0);
        auto dialog = blindEngine(0, h.heldSize, h.heldSmoothing, 0);
        ASSERT_TRUE(wild && dialog);
        EXPECT_EQ(wild->slatSize, h.heldSize);
        EXPECT_EQ(scene.run(*wild).colour, scene.run(*dialog).colour);
    }
    EXPECT_EQ(blindEngine(0, 10, 50, 5)->orientation, 0);
    EXPECT_EQ(blindEngine(0, 10, 50, 1)->orientation, 3);
}
