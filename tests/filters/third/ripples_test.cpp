// The ripples: the ripple list from the counter seed against the generator written out, the base
// values' edge cases, and whole runs against a reference of the displacement and the bilinear
// sample written from the formulas.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "filters/common/runtime_random.h"
#include "filters/third/commands/cfilter_ripples.h"
#include "tests/filters/third/painter_scene.h"

using paintertest::PainterScene;

namespace {

// State wraps modulo 2^32 through unsigned arithmetic, and next() hands out bits 16 to 30, so a
// draw lies in 0..32767 and is never negative.
struct RipplesLcg {
    uint32_t state;
    int32_t next() {
        state = state * 214013u + 2531011u;
        return int32_t((state >> 16) & 0x7FFF);
    }
};

struct RefRipple {
    int32_t x, y, waves, amplitude;
};

// The order and number of draws are part of the expected result: the first ripple takes two, y
// before x, and each later one takes six. A draw added, dropped or moved shifts all the values
// after it.
std::vector<RefRipple> ripplesReferenceList(uint32_t seed, int32_t count, int32_t size,
                                            int32_t strength, int32_t w, int32_t h) {
    RipplesLcg lcg{seed};
    const int32_t m = std::max(w, h);
    // The divisions truncate from left to right. For 120 x 80 with size and strength 50, w0 = 120
    // / 3 * 50 / 100 = 20 and a0 = 12 * 50 / 100 = 6. The floor of 1 also keeps the later modulo
    // from dividing by zero.
    const int32_t w0 = std::max(m / 3 * size / 100, 1), a0 = std::max(m / 10 * strength / 100, 1);
    std::vector<RefRipple> out;
    for (int32_t k = 0; k < count; ++k) {
        RefRipple r{};
        // With h = 80 the remainder is 0..239, so y falls in -80..159: centres may lie outside the
        // picture.
        r.y = lcg.next() % (3 * h) - h;
        r.x = lcg.next() % (3 * w) - w;
        r.waves = w0;
        r.amplitude = a0;
        if (k > 0) {
            // One draw in four doubles the base, and it must do so before the range draws below,
            // which use the doubled value.
            if ((lcg.next() & 3) == 0) r.waves = 2 * w0;
            if ((lcg.next() & 3) == 0) r.amplitude = 2 * a0;
            // A base of 20 gives 10..29, a doubled one 20..59. A base of 1 gives 0, so later
            // ripples can end up with no waves or no amplitude.
            r.waves = lcg.next() % r.waves + r.waves / 2;
            r.amplitude = lcg.next() % r.amplitude + r.amplitude / 2;
        }
        out.push_back(r);
    }
    return out;
}

// Bilinear sample of an opaque picture with the 16384-scale weights, clamped to its edges.
paintertest::Rgb16 ripplesSample(const PainterScene& s, float x, float y) {
    // The negated comparisons also catch NaN, which would fail a plain x < 0 test and then reach
    // the integer conversion.
    if (!(x >= 0)) x = 0;
    if (!(x < float(s.width))) x = float(s.width - 1);
    if (!(y >= 0)) y = 0;
    if (!(y < float(s.height))) y = float(s.height - 1);
    const int32_t ix = int32_t(x), iy = int32_t(y);
    // On the last column or row the neighbour is the pixel itself, so a position such as width -
    // 0.5 stays inside the picture.
    const int32_t jx = std::min(ix + 1, s.width - 1), jy = std::min(iy + 1, s.height - 1);
    // Weights of the left column and the upper row. A fraction of 0.25 in x and 0.5 in y gives gx
    // = 12288, gy = 8192 and w0 = 6144; the other three weights are 2048, 6144 and 2048. The four
    // add up to exactly 16384, so a flat colour comes back unchanged.
    const int64_t gx = int64_t(16384.0f - (x - float(ix)) * 16384.0f);
    const int64_t gy = int64_t(16384.0f - (y - float(iy)) * 16384.0f);
    const int64_t w0 = (gx * gy) >> 14;
    paintertest::Rgb16 out{};
    for (size_t c = 0; c < 3; ++c)
        out[c] =
            uint16_t((s.rgb(ix, iy)[c] * w0 + s.rgb(jx, iy)[c] * (gy - w0) +
                      s.rgb(ix, jy)[c] * (gx - w0) + s.rgb(jx, jy)[c] * (16384 - gx - gy + w0)) >>
                     14);
    return out;
}

}  // namespace

TEST(Ripples, PlacementFollowsTheGenerator) {
    for (const auto& [count, size, strength, w, h] :
         {std::tuple{3, 50, 50, 120, 80}, {10, 100, 100, 40, 300}, {1, 30, 70, 500, 20}}) {
        // Seeding inside the loop gives each case the same start as the reference list, whatever
        // the previous case drew.
        seedRuntimeRandom(321);
        const std::vector<Ripple> got = placeRipples(count, size, strength, w, h);
        const std::vector<RefRipple> want = ripplesReferenceList(321, count, size, strength, w, h);
        ASSERT_EQ(got.size(), want.size());
        for (size_t k = 0; k < got.size(); ++k) {
            EXPECT_EQ(got[k].centreX, want[k].x) << k;
            EXPECT_EQ(got[k].centreY, want[k].y) << k;
            EXPECT_EQ(got[k].waves, want[k].waves) << k;
            EXPECT_EQ(got[k].amplitude, want[k].amplitude) << k;
            EXPECT_EQ(got[k].phase, 0);
            // Centres lie within one picture size around the picture.
            EXPECT_GE(got[k].centreX, -w);
            EXPECT_LT(got[k].centreX, 2 * w);
        }
    }
    // One ripple keeps the base values; size 1 on a small picture raises w0 from 0 to 1.
    seedRuntimeRandom(5);
    // Here w0 = 66 * 1 / 100 = 0, raised to 1, and the amplitude is 20 * 100 / 100 = 20.
    const std::vector<Ripple> one = placeRipples(1, 1, 100, 200, 150);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].waves, 1);
    EXPECT_EQ(one[0].amplitude, 20);
}

TEST(Ripples, RunMatchesTheFormulasFromTheCounterSeed) {
    const PainterScene scene = PainterScene::random(57, 43, 12);
    // The tuple follows the record's field order, strength before size, while the reference list
    // takes size first.
    for (const auto& [count, strength, size] : {std::tuple{3, 50, 50}, {6, 100, 80}, {1, 20, 10}}) {
        FilterRipples::setRunCounter(130);
        auto engine = CFilterRipples::apply({{CFilterRipples::kTag, count, strength, size}});
        ASSERT_TRUE(engine);
        const PainterScene out = scene.run(*engine);
        // A run uses the counter as its seed and leaves it one higher.
        EXPECT_EQ(FilterRipples::runCounter(), 131);
        const auto list =
            ripplesReferenceList(130, count, size, strength, scene.width, scene.height);
        const int32_t m = std::max(scene.width, scene.height);
        int32_t off = 0;
        for (int32_t y = 0; y < scene.height; ++y)
            for (int32_t x = 0; x < scene.width; ++x) {
                float sx = 0, sy = 0;
                for (const RefRipple& r : list) {
                    const float dx = float(r.x - x), dy = float(r.y - y);
                    const float d = std::sqrt(dx * dx + dy * dy);
                    // At a ripple's own centre there is no direction to divide by, so that ripple
                    // adds nothing.
                    if (d == 0) continue;
                    // The distance is changed by a sine with `waves` periods over 2m pixels. For m
                    // = 57 and 9 waves a period is about 12.7 pixels. The angle is formed in float
                    // and widened only for the sine, so regrouping it can change the rounding.
                    const float v =
                        d - float(r.amplitude) *
                                float(std::sin(double(float(r.waves) * 360.0f * d / float(2 * m)) *
                                               0.01745329277777778));
                    float ex, ey;
                    // The larger component is scaled by v / d and the smaller one follows from
                    // Pythagoras. For dx = 3, dy = -4 and v = 4, ey = -3.2 and ex = 2.4. The max
                    // with 0 stops a rounding error from putting a negative value under the root.
                    if (std::fabs(dx) >= std::fabs(dy)) {
                        ex = v * dx / d;
                        ey = std::sqrt(std::max(v * v - ex * ex, 0.0f)) * (dy < 0 ? -1.0f : 1.0f);
                    } else {
                        ey = v * dy / d;
                        ex = std::sqrt(std::max(v * v - ey * ey, 0.0f)) * (dx < 0 ? -1.0f : 1.0f);
                    }
                    // Shifts add up over all ripples, each measured from the undisturbed pixel.
                    // With a single ripple, x - sx equals r.x - ex, a point at distance |v| from
                    // the centre.
                    sx += ex - dx;
                    sy += ey - dy;
                }
                const auto want = ripplesSample(scene, float(x) - sx, float(y) - sy);
                ASSERT_EQ(out.alpha(x, y), 0xFFFF);
                for (size_t c = 0; c < 3; ++c)
                    if (std::abs(out.rgb(x, y)[c] - want[c]) > 1) {
                        // The break counts a pixel once even when several channels differ by more
                        // than 1.
                        ++off;
                        break;
                    }
            }
        // At most one pixel in a hundred may differ: 24 of the 2451 here.
        EXPECT_LE(off * 100, scene.width * scene.height) << count << " " << off;
    }
}

TEST(Ripples, SameCounterSameRunUnderASelection) {
    PainterScene scene = PainterScene::random(40, 30, 13, 8);
    scene.selectCells(1);
    // The counter is set before each run because a run advances it; otherwise the two runs with
    // 500 would differ.
    auto runWith = [&](int32_t counter) {
        FilterRipples::setRunCounter(counter);
        auto engine = CFilterRipples::apply({{CFilterRipples::kTag, 4, 100, 60}});
        return scene.run(*engine);
    };
    const PainterScene a = runWith(500), b = runWith(500), c = runWith(501);
    EXPECT_EQ(a.colour, b.colour);
    EXPECT_NE(a.colour, c.colour);
    for (int32_t y = 0; y < scene.height; ++y)
        for (int32_t x = 0; x < scene.width; ++x)
            if (!scene.selected(x, y)) {
                EXPECT_EQ(a.alpha(x, y), scene.alpha(x, y));
                // Colour is compared only where the pixel is visible; under zero opacity just the
                // opacity has to match.
                if (scene.alpha(x, y)) {
                    EXPECT_EQ(a.rgb(x, y), scene.rgb(x, y));
                }
            }
}

TEST(Ripples, RecordRules) {
    CFilterRipples command;
    CFilterBase& run = command;
    EXPECT_EQ(run.paramSize(), 16);
    EXPECT_EQ(run.macroId(), 578);
    // Out-of-range values are held to the nearest limit rather than refused: count to 1..10,
    // strength from 1, size up to 100.
    auto held = CFilterRipples::apply({{CFilterRipples::kTag, 1 << 30, -5, INT32_MAX}});
    ASSERT_TRUE(held);
    EXPECT_EQ(held->waveCount, 10);
    EXPECT_EQ(held->strengthPercent, 1);
    EXPECT_EQ(held->sizePercent, 100);
    EXPECT_EQ(CFilterRipples::apply({{CFilterRipples::kTag, 0, 50, 50}})->waveCount, 1);
    // The values are valid here, so it is the foreign tag that makes apply return nothing.
    EXPECT_FALSE(CFilterRipples::apply({{3921, 3, 50, 50}}));
}
