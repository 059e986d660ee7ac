// The notch engine against a whole-picture reference of its square teeth (shadow pass, average
// colours, blends, shading, coverage along the two edges), the random values drawn per cell, a
// peak on the cell's last column, a transparent layer, round teeth and the command's clamps.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "effect_scene.h"
#include "filters/common/runtime_random.h"
#include "filters/third/commands/cfilter_notch.h"

using namespace effecttest;

namespace {

// Starts from the default record so that field 0 keeps the id 3550; apply returns null for 3540.
// Values outside the command's ranges may be passed, since apply clamps them.
std::unique_ptr<FilterNotchWithData> notchEngine(int32_t round, int32_t size, int32_t variation,
                                                 int32_t sway) {
    auto record = CFilterNotch::defaultRecord();
    record.fields[1] = round;
    record.fields[2] = size;
    record.fields[3] = variation;
    record.fields[4] = sway;
    return CFilterNotch::apply(record);
}

// The generator written out again: state * 214013 + 2531011, bits 16..30.
struct NotchLcg {
    // Unsigned, so the product wraps modulo 2^32 as the recurrence needs. The whole state is kept
    // because the tests compare it with runtimeRandomState().
    uint32_t state;
    int32_t next() {
        state = state * 214013u + 2531011u;
        return int32_t((state >> 16) & 0x7FFF);
    }
};

// peakX is in pixels from the cell's left side. depth counts rows above the band's top row and
// corner counts rows below it, so an edge runs from +corner up to -depth.
struct RefCell {
    std::array<int32_t, 4> colour{};
    float peakX = 0;
    int32_t depth = 1, corner = 1;
};

// The square teeth drawn over the whole picture on a canvas with room for the teeth around it.
struct NotchReference {
    // The tests fill these members by position, so their order matters. seconds has to equal the
    // time given to EffectClock, or the two random sequences part.
    int32_t size, variation, sway;
    int64_t seconds;
    uint32_t drawn = 0;  // random values drawn
    std::vector<RefCell> lastRow;

    EffectPixels run(const EffectScene& scene) {
        // Three sizes of padding keep the writes below inside the canvas: a tooth rises by at most
        // depthMax rows (about 2.4 sizes), ends less than 2 sizes below its band's top row, and
        // the last cell overhangs by less than one size.
        const int32_t w = scene.width, h = scene.height, pad = 3 * size;
        const int32_t cw = w + 2 * pad, ch = h + 2 * pad;
        std::vector<std::array<int32_t, 4>> canvas(size_t(cw) * size_t(ch));
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                const size_t i = scene.at(x, y);
                canvas[size_t(y + pad) * size_t(cw) + size_t(x + pad)] = {
                    scene.colour[i][0], scene.colour[i][1], scene.colour[i][2], scene.opacity[i]};
            }
        // The first 13 values are thrown away and not counted in drawn, which is why the state
        // check adds 13.
        NotchLcg rng{uint32_t(seconds)};
        for (int i = 0; i < 13; ++i) rng.next();
        // Truncated, with a floor of 2: size 16 at variation 50 gives 19.2 and so 19, while
        // variation 0 still leaves depths 1 and 2.
        const int32_t depthMax = std::max(2, int32_t(size * 2.4 * variation * 0.01));
        // Both divisions drop their remainder: variation 7 gives 3 + 50 = 53, and 32768 * 53 / 100
        // = 17367.
        const int32_t amplitude = 32768 * (variation / 2 + 50) / 100;
        const auto draw = [&] {
            ++drawn;
            return rng.next();
        };
        for (int32_t band = 0; band * size < h; ++band) {
            // Band 0 is painted twice, first darkened and then as teeth, so the notches of the
            // first row show the shadow. Each pass draws its own random values. Later bands paint
            // over the lower rows of the band above, so the top-down order decides what stays
            // visible.
            for (int32_t shadow = band == 0 ? 1 : 0; shadow >= 0; --shadow) {
                std::vector<RefCell> cells;
                for (int32_t cx = 0; cx < w; cx += size) {
                    RefCell cell;
                    int64_t sum[4] = {}, all = 0, seen = 0;
                    for (int32_t y = band * size; y < std::min(h, band * size + size); ++y)
                        for (int32_t x = cx; x < std::min(w, cx + size); ++x) {
                            ++all;
                            const size_t i = scene.at(x, y);
                            // Transparent pixels count in the opacity average but not in the
                            // colour average: a cell with half its pixels empty and the rest
                            // opaque keeps its full colour at half opacity.
                            if (scene.opacity[i] == 0) continue;
                            ++seen;
                            for (size_t c = 0; c < 3; ++c) sum[c] += scene.colour[i][c];
                            sum[3] += scene.opacity[i];
                        }
                    // The shift halves the colour in the shadow pass and leaves it alone
                    // otherwise. A cell with no visible pixel gets 0 instead of a division by
                    // zero.
                    for (size_t c = 0; c < 3; ++c)
                        cell.colour[c] = int32_t(seen ? sum[c] / seen : 0) >> shadow;
                    cell.colour[3] = int32_t(all ? sum[3] / all : 0);
                    float j = 0.0f;
                    // Without sway these two values are not drawn at all, so a cell takes 2 values
                    // from the sequence instead of 4.
                    if (sway != 0) {
                        const int32_t a = draw(), b = draw();
                        // b gives the magnitude and the parity of a the sign, so for sway up to
                        // 100 j stays within -1..1. At size 10 and sway 100 the peak then lies
                        // between x = 1 and x = 9.
                        j = float(b % (sway + 1)) * (a % 2 ? 1.0f : -1.0f) * 0.01f;
                    }
                    cell.peakX = float(size) * 0.4f * j + float(size) * 0.5f;
                    // Depth has to be drawn before corner to follow the engine's sequence. Depth
                    // lies in 1..depthMax and corner in 1..2 * size / 3, which is 1..6 for size
                    // 10.
                    cell.depth = draw() % depthMax + 1;
                    cell.corner = draw() % (2 * size / 3) + 1;
                    cells.push_back(cell);
                }
                const size_t n = cells.size();
                for (size_t k = 0; k < n; ++k) {
                    // The outermost cells stand in as their own neighbours, so their outer halves
                    // blend with themselves.
                    const RefCell& prev = cells[k ? k - 1 : 0];
                    const RefCell& cur = cells[k];
                    const RefCell& next = cells[std::min(k + 1, n - 1)];
                    for (int32_t i = 0; i < size; ++i) {
                        // Runs from 0 on the first column to 1 on the last, so size must be at
                        // least 2; the command holds it at 8 or more.
                        const float t = float(i) / float(size - 1);
                        const RefCell& other = t <= 0.5f ? prev : next;
                        // The cell's own weight climbs from 0.5 at its side to 1 in the middle and
                        // falls back to 0.5, so adjoining cells meet in the same half-and-half
                        // mix.
                        const float wt = t <= 0.5f ? t + 0.5f : 1.5f - t;
                        std::array<int32_t, 4> c{};
                        c[3] =
                            int32_t(float(cur.colour[3]) * wt + float(other.colour[3]) * (1 - wt));
                        for (size_t q = 0; q < 3; ++q) {
                            // When one of the two cells has no opacity, the visible one's colour
                            // is taken whole instead of being pulled towards black. If neither is
                            // visible the colour stays 0.
                            if (cur.colour[3] && other.colour[3])
                                c[q] = int32_t(float(cur.colour[q]) * wt +
                                               float(other.colour[q]) * (1 - wt));
                            else if (cur.colour[3] || other.colour[3])
                                c[q] = cur.colour[3] ? cur.colour[q] : other.colour[q];
                        }
                        for (int32_t r = -cur.depth; r < 2 * size; ++r) {
                            // The shadow pass fills its whole rectangle, without notches. For
                            // teeth, the right edge ends at the next cell's corner, so
                            // neighbouring teeth meet at one height.
                            const float k2 = shadow ? 1.0f : cover(i, r, cur, next);
                            // Measured from depthMax and not from the cell's own depth, so equal
                            // rows get equal shading in all cells. Size 8 at variation 50 has
                            // depthMax 9: row -9 gives s = 0 and adds the full 24576, row 15 gives
                            // s = 0.96 and takes off about 22610.
                            const float s = float(depthMax + r) / float(depthMax + 2 * size);
                            auto& px = canvas[size_t(band * size + r + pad) * size_t(cw) +
                                              size_t(int32_t(k) * size + i + pad)];
                            for (size_t q = 0; q < 3; ++q) {
                                const int32_t shaded =
                                    s < 0.5f
                                        ? std::min(65535,
                                                   int32_t(float(c[q]) +
                                                           (0.5f - s) * 2.0f * float(amplitude)))
                                        : std::max(0, int32_t(float(c[q]) - (s - 0.5f) * 2.0f *
                                                                                float(amplitude)));
                                px[q] = int32_t(float(shaded) * k2 + float(px[q]) * (1.0f - k2));
                            }
                            // Coverage alone weighs new against old, so a fully covered pixel
                            // takes the cell's opacity even where that is lower than before.
                            px[3] = int32_t(float(px[3]) * (1.0f - k2) + float(c[3]) * k2);
                        }
                    }
                }
                lastRow = cells;
            }
        }
        EffectPixels out;
        out.width = w;
        out.height = h;
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                const auto& px = canvas[size_t(y + pad) * size_t(cw) + size_t(x + pad)];
                out.colour.push_back({uint16_t(px[0]), uint16_t(px[1]), uint16_t(px[2])});
                out.opacity.push_back(uint16_t(px[3]));
            }
        return out;
    }

    // Under the edge from the corner to the peak: the distance to the edge's line decides
    // within half a pixel; an upright edge measures across.
    float cover(int32_t px, int32_t py, const RefCell& cur, const RefCell& next) const {
        // Rows grow downwards, so the corner is positive and the peak negative. The peak's own
        // column belongs to the left edge.
        const bool left = float(px) <= cur.peakX;
        const double x0 = left ? 0.0 : size - 1, y0 = left ? cur.corner : next.corner;
        const double x1 = cur.peakX, y1 = -cur.depth;
        double d;
        bool below;
        if (x1 == x0) {
            d = std::fabs(px - x0);
            below = left ? px > x0 : px < x0;
        } else {
            const double m = (y1 - y0) / (x1 - x0), g = y1 - x1 * m;
            d = std::fabs(m * px - py + g) / std::sqrt(1 + m * m);
            below = py > m * px + g;
        }
        // A pixel on the line gets 0.5, one 0.2 pixels below it 0.7 and one 0.2 above it 0.3, so
        // the ramp joins 0 and 1 without a jump.
        if (d <= 0.5) return float(below ? 0.5 + d : 0.5 - d);
        return below ? 1.0f : 0.0f;
    }
};

uint32_t advanced(uint32_t seed, uint32_t count) {
    NotchLcg rng{seed};
    for (uint32_t i = 0; i < count; ++i) rng.next();
    return rng.state;
}

}  // namespace

TEST(FilterNotch, SquareTeethMatchTheReference) {
    const struct {
        int32_t w, h, size, variation, sway;
        uint32_t perCell;  // random values a cell draws
    } cases[] = {
        {48, 40, 8, 50, 0, 2},    // two values a cell without sway
        {53, 45, 13, 50, 50, 4},  // cells cut at the right and bottom edges
        {40, 30, 10, 0, 100, 4},  // variation 0: depths 1 or 2
        {70, 34, 16, 100, 25, 4},
    };
    for (const auto& c : cases) {
        const EffectScene scene = EffectScene::smooth(c.w, c.h, uint32_t(c.size));
        EffectClock clock(1234567);
        auto engine = notchEngine(0, c.size, c.variation, c.sway);
        const EffectPixels got = scene.run(*engine);
        NotchReference ref{c.size, c.variation, c.sway, 1234567, 0, {}};
        const EffectPixels want = ref.run(scene);
        EXPECT_EQ(effectMismatches(scene, got, want, 1), 0) << c.size << " " << c.sway;
        const uint32_t cellsPerRow = uint32_t((c.w + c.size - 1) / c.size);
        // The extra drawing is the shadow pass. 48 x 40 at size 8 has 6 cells a row and 5 + 1
        // drawings, which at 2 values a cell makes 72.
        const uint32_t drawings = uint32_t((c.h + c.size - 1) / c.size) + 1;
        EXPECT_EQ(ref.drawn, cellsPerRow * drawings * c.perCell);
        // The final state shows a surplus or missing draw even where the picture would hide it.
        EXPECT_EQ(runtimeRandomState(), advanced(1234567, 13 + ref.drawn)) << c.size;
    }
}

TEST(FilterNotch, VariationSetsDepthAndShading) {
    const struct {
        // Round teeth shade with five eighths of the square amplitude: 10240 against 16384 at
        // variation 0.
        int32_t round, size, variation, depthMax, amplitude;
    } cases[] = {
        {0, 16, 50, 19, 24576},    {0, 16, 0, 2, 16384},   {1, 16, 0, 2, 10240},
        {1, 200, 100, 480, 20480}, {0, 8, 100, 19, 32768}, {0, 10, 7, 2, 17367},
    };
    for (const auto& c : cases) {
        auto engine = notchEngine(c.round, c.size, c.variation, 0);
        int32_t top = 0, bottom = 0, left = 0, right = 0, rows = 0, mode = 0;
        engine->getMargins(top, bottom, left, right, rows, mode);
        EXPECT_EQ(engine->depthMax(), c.depthMax) << c.size << " " << c.variation;
        EXPECT_EQ(engine->shadeAmplitude(), c.amplitude) << c.size << " " << c.variation;
        // The top margin exceeds the greatest depth, 2.4 sizes at variation 100: for size 16 that
        // is 40 rows against 38.
        EXPECT_EQ(top, c.size * 5 / 2);
        EXPECT_EQ(bottom, 2 * c.size);
        EXPECT_EQ(left, c.size);
        EXPECT_EQ(right, c.size);
        EXPECT_EQ(rows, c.size);
        EXPECT_EQ(mode, 1);
    }
}

TEST(FilterNotch, PeakOnTheLastColumnMeasuresAcross) {
    // Size 10, sway 100: a cell whose magnitude is 100 with an odd sign value has its peak at
    // x = 9, the cell's last column, so its right edge stands upright.
    const int32_t w = 40, h = 30, size = 10;
    // Stays -1 until a fitting second is found, which also ends the search.
    int64_t seconds = -1;
    for (int64_t t = 1; t < 5000 && seconds < 0; ++t) {
        NotchLcg rng{uint32_t(t)};
        for (int i = 0; i < 13; ++i) rng.next();
        for (int cell = 0; cell < 4 * 4; ++cell) {  // the shadow row and the first three rows
            const int32_t a = rng.next(), b = rng.next();
            rng.next();
            rng.next();
            // Cells 0 to 3 belong to the shadow pass, which ignores the peak, so a match there
            // would test nothing. The two values skipped above are depth and corner.
            if (a % 2 == 1 && b % 101 == 100 && cell >= 4) seconds = t;
        }
    }
    ASSERT_GE(seconds, 0);
    const EffectScene scene = EffectScene::smooth(w, h, 9);
    EffectClock clock(seconds);
    auto engine = notchEngine(0, size, 50, 100);
    const EffectPixels got = scene.run(*engine);
    NotchReference ref{size, 50, 100, seconds, 0, {}};
    EXPECT_EQ(effectMismatches(scene, got, ref.run(scene), 1), 0) << seconds;
}

TEST(FilterNotch, TransparentLayerStaysTransparent) {
    EffectScene scene(40, 32, 4, false, false);
    std::fill(scene.opacity.begin(), scene.opacity.end(), 0);
    EffectClock clock(77);
    for (int32_t round : {0, 1}) {
        auto engine = notchEngine(round, 8, 60, 30);
        const EffectPixels got = scene.run(*engine);
        EXPECT_TRUE(std::all_of(got.opacity.begin(), got.opacity.end(), [](uint16_t a) {
            return a == 0;
        })) << round;
    }
}

TEST(FilterNotch, RoundTeethAndTheTimeSeed) {
    const EffectScene scene = EffectScene::smooth(64, 48, 5);
    // The clock lives for one run, so two runs at second 10 agree only if the engine seeds itself
    // anew from the time instead of carrying on from the last state.
    const auto runAt = [&](int32_t round, int64_t seconds) {
        EffectClock clock(seconds);
        auto engine = notchEngine(round, 12, 50, 40);
        return scene.run(*engine);
    };
    const EffectPixels a = runAt(1, 10), b = runAt(1, 10), c = runAt(1, 11), square = runAt(0, 10);
    EXPECT_EQ(a.colour, b.colour);
    EXPECT_EQ(a.opacity, b.opacity);
    EXPECT_NE(a.colour, c.colour);
    EXPECT_NE(a.colour, square.colour);
    // The teeth are painted over the whole picture: every pixel takes some opacity of its cells.
    int64_t opaque = 0;
    for (uint16_t v : a.opacity) opaque += v > 0;
    EXPECT_GT(opaque, int64_t(a.opacity.size()) * 9 / 10);
}

TEST(FilterNotch, CommandClampsItsRecord) {
    CFilterNotch command;
    EXPECT_EQ(command.macroId(), 536);
    EXPECT_EQ(command.paramSize(), 20);
    const auto d = CFilterNotch::defaultRecord();
    EXPECT_EQ(d.fields, (std::array<int32_t, 5>{3550, 0, 16, 50, 0}));
    // The rows show the ranges held by apply: size 8..200, variation and sway 0..100. The last row
    // lies inside them and passes unchanged.
    const struct {
        int32_t size, variation, sway;
        int32_t wantSize, wantVariation, wantSway;
    } cases[] = {{5, -3, 101, 8, 0, 100}, {250, 150, -1, 200, 100, 0}, {37, 42, 9, 37, 42, 9}};
    for (const auto& c : cases) {
        auto engine = notchEngine(1, c.size, c.variation, c.sway);
        ASSERT_NE(engine, nullptr);
        EXPECT_EQ(engine->size, c.wantSize);
        EXPECT_EQ(engine->variation, c.wantVariation);
        EXPECT_EQ(engine->sway, c.wantSway);
        EXPECT_STREQ(engine->displayName(), "ギザギザ");
    }
    auto other = CFilterNotch::defaultRecord();
    other.fields[0] = 3540;
    EXPECT_EQ(CFilterNotch::apply(other), nullptr);
}
