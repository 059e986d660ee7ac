// The line gradation engine against a reference written from its drawing rules (a canvas per
// band, samples from the untouched picture), for the lines, triangles and squares; type 1 as
// type 0 on the transposed picture.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "effect_scene.h"
#include "filters/third/commands/filter_line_gradation_command.h"

using namespace effecttest;

namespace {

using Px = std::array<uint16_t, 4>;

// Samples read s and drawing writes out, so where ramps overlap the later one wins, but no ramp
// picks up a colour drawn by another.
struct GradReference {
    const EffectScene& s;
    int32_t size;
    EffectPixels out;
    int32_t bandTop = 0;

    GradReference(const EffectScene& scene, int32_t n) : s(scene), size(n), out(scene) {}

    Px sample(int32_t x, int32_t y) const {
        x = std::clamp(x, 0, s.width - 1);
        // Band rows are offset to picture rows, and rows past the bottom use the last one: with 71
        // rows and size 30, y = 30 in the band at 60 means row 90, read as row 70.
        int32_t a = y + bandTop;
        if (a >= s.height) a = s.height - 1;
        if (a < 0) a = bandTop;
        const Rgb& c = s.colour[s.at(x, a)];
        return {c[0], c[1], c[2], s.opacity[s.at(x, a)]};
    }
    void put(int32_t x, int32_t y, Px v) {
        const int32_t a = y + bandTop;
        // Pixels outside are dropped here, not clamped as in sample. The top is not tested, so
        // callers must pass y of 0 or more.
        if (x < 0 || x >= s.width || a >= s.height) return;
        out.colour[s.at(x, a)] = {v[0], v[1], v[2]};
        out.opacity[s.at(x, a)] = v[3];
    }
    static Px mix(Px a, Px b, float t) {
        Px o{};
        for (int i = 0; i < 4; ++i) o[i] = uint16_t((1 - t) * a[i] + t * b[i]);
        return o;
    }
    // Ramp of n steps from a toward b, the k-th pixel at (x0 + k dx, y0 + k dy), k from 0.
    void ramp(int32_t x0, int32_t y0, int32_t dx, int32_t dy, Px a, Px b, int32_t n) {
        // k starts at 1, so the first pixel is already 1/n of the way to b and the last is exactly
        // b; a itself is not drawn.
        for (int32_t k = 1; k <= n; ++k)
            put(x0 + (k - 1) * dx, y0 + (k - 1) * dy, mix(a, b, float(k) / float(n)));
    }

    void band(int32_t type) {
        const int32_t n = size;
        if (type == 0)
            for (int32_t x = 0; x < s.width; ++x) ramp(x, 0, 0, 1, sample(x, 0), sample(x, n), n);
        // Starting n columns to the left lets diagonals enter from the side: the pixel in column
        // 0, row 3 belongs to i = -3.
        if (type == 2)
            for (int32_t i = -n; i < s.width; ++i)
                ramp(i, 0, 1, 1, sample(i, 0), sample(i + n, n), n);
        if (type == 4) {
            const int32_t d = n / 2;
            for (int32_t a = -n; a < s.width && d >= 1; a += 2 * n) {
                // Each ring lies inside the one before, two columns in and one row down. With n =
                // 4 the sides are 4 and 2, and the top edges 7 and 3 pixels long.
                for (int32_t r = 0; r < d; ++r) {
                    const int32_t side = 2 * (d - r), len = 4 * (d - r) - 1;
                    const std::array<int32_t, 2> tl{a + 2 * r, r},
                        v{a + 2 * r + side - 1, r + side - 1}, tr{a + 2 * r + len - 1, r};
                    const Px ctl = sample(tl[0], tl[1]), cv = sample(v[0], v[1]),
                             ctr = sample(tr[0], tr[1]);
                    for (int32_t k = 1; k <= side; ++k) {  // the slanted edges take turns
                        const float t = float(k) / float(side);
                        // Both edges write the tip. The left one reaches it at k = side, after the
                        // right one wrote it at k = 1, so the tip ends as exactly cv; drawing the
                        // whole right edge afterwards would change it.
                        put(tl[0] + k - 1, tl[1] + k - 1, mix(ctl, cv, t));
                        put(v[0] + k - 1, v[1] - k + 1, mix(cv, ctr, t));
                    }
                    ramp(tr[0], tr[1], -1, 0, ctr, ctl, len);
                }
                if (a + n >= s.width) continue;
                for (int32_t r = 0; r < d; ++r) {
                    // The upright triangles mirror the others: the base sits on row n - 1 - r and
                    // the tip side - 1 rows above it, so with n = 4 the outer one spans rows 3 to
                    // 0.
                    const int32_t b = n - 1 - r, side = 2 * (d - r), len = 2 * side - 1;
                    const int32_t x0 = a + n + 2 * r;
                    const std::array<int32_t, 2> bl{x0, b}, v{x0 + side - 1, b - side + 1},
                        br{x0 + len - 1, b};
                    const Px cbl = sample(bl[0], bl[1]), cv = sample(v[0], v[1]),
                             cbr = sample(br[0], br[1]);
                    for (int32_t k = 1; k <= side; ++k) {
                        const float t = float(k) / float(side);
                        put(bl[0] + k - 1, bl[1] - k + 1, mix(cbl, cv, t));
                        put(v[0] + k - 1, v[1] + k - 1, mix(cv, cbr, t));
                    }
                    ramp(br[0], br[1], -1, 0, cbr, cbl, len);
                }
            }
        }
        if (type == 5)
            for (int32_t x0 = 0; x0 < s.width; x0 += n)
                for (int32_t j = 0, side = n; side >= 1; ++j, side -= 2) {
                    // The side shrinks by 2 per ring, so size 7 gives 7, 5, 3 and 1, ending in a
                    // single pixel, while size 4 gives 4 and 2.
                    const int32_t l = x0 + j, r = x0 + j + side - 1, t = j, b = j + side - 1;
                    const Px a = sample(l, t), bb = sample(r, t), c = sample(r, b),
                             d = sample(l, b);
                    // The four edges advance together, clockwise. Each corner is written first at
                    // the start of one edge and last at the end of another, where f = 1, so it
                    // keeps its sampled colour.
                    for (int32_t k = 0; k < side; ++k) {
                        const float f = float(k + 1) / float(side);
                        put(l + k, t, mix(a, bb, f));
                        put(r, t + k, mix(bb, c, f));
                        put(r - k, b, mix(c, d, f));
                        put(l, b - k, mix(d, a, f));
                    }
                }
    }
    EffectPixels run(int32_t type) {
        for (bandTop = 0; bandTop < s.height; bandTop += size) band(type);
        return out;
    }
};

EffectPixels gradRun(const EffectScene& scene, int32_t type, int32_t size) {
    auto record = CFilterLineGradation::defaultRecord();
    record.fields[1] = type;
    record.fields[2] = size;
    auto engine = CFilterLineGradation::apply(record);
    return scene.run(*engine);
}

EffectScene gradTransposed(const EffectScene& s) {
    EffectScene t = s;
    // The size is swapped before the copy loop so that t.at indexes the turned shape.
    t.width = s.height;
    t.height = s.width;
    for (int32_t y = 0; y < s.height; ++y)
        for (int32_t x = 0; x < s.width; ++x) {
            t.colour[t.at(y, x)] = s.colour[s.at(x, y)];
            t.opacity[t.at(y, x)] = s.opacity[s.at(x, y)];
            t.selection[t.at(y, x)] = s.selection[s.at(x, y)];
        }
    return t;
}

}  // namespace

TEST(FilterLineGradation, MatchesTheReference) {
    const EffectScene scene(83, 71, 5);
    // Sizes 4 and 7 cover even and odd shapes, and 30 leaves a cut band of 11 rows in a picture of
    // 71.
    for (int32_t type : {0, 2, 4, 5})
        for (int32_t size : {4, 7, 30}) {
            const EffectPixels got = gradRun(scene, type, size);
            const EffectPixels want = GradReference(scene, size).run(type);
            EXPECT_EQ(effectMismatches(scene, got, want), 0) << type << " " << size;
        }
}

TEST(FilterLineGradation, HorizontalLinesAreVerticalOnesTurned) {
    const EffectScene scene(70, 45, 8);
    const EffectScene turned = gradTransposed(scene);
    const EffectPixels got = gradRun(scene, 1, 9);
    const EffectPixels other = gradRun(turned, 0, 9);
    for (int32_t y = 0; y < scene.height; ++y)
        for (int32_t x = 0; x < scene.width; ++x) {
            ASSERT_EQ(got.opacity[got.at(x, y)], other.opacity[other.at(y, x)]) << x << "," << y;
            if (got.opacity[got.at(x, y)] != 0) {
                ASSERT_EQ(got.colour[got.at(x, y)], other.colour[other.at(y, x)]) << x << "," << y;
            }
        }
}

TEST(FilterLineGradation, AVerticalRampBecomesAStaircase) {
    // Grey rising by 100 a row; size 4: each band ends on the colour 4 rows below its top.
    EffectScene scene(6, 20, 1, false, false);
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 6; ++x) scene.colour[scene.at(x, y)] = {uint16_t(100 * y), 0, 0};
    const EffectPixels got = gradRun(scene, 0, 4);
    for (int32_t y = 0; y < 20; ++y) {
        const int32_t top = y / 4 * 4, k = y % 4 + 1;
        const int32_t end = std::min(top + 4, 19);  // the last band ends on the last row
        // Row 5 has top 4, k 2 and end 8, giving 0.5 * 400 + 0.5 * 800 = 600.
        const auto want = uint16_t((1 - k / 4.0f) * (100 * top) + k / 4.0f * (100 * end));
        EXPECT_EQ(got.colour[got.at(2, y)][0], want) << y;
    }
}
