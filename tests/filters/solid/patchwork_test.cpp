// The patchwork engine: square patches against a model written here from the painting rules
// (averages, keys, heights, tones, the shadow bands, clipping above the top margin), for every
// mode with and without fluctuation, phase and untaken patches; triangles keep to the tones of
// their averages; the layout by type.

#include <gtest/gtest.h>

#include <set>

#include "filters/common/runtime_random.h"
#include "filters/solid/engines/filter_patchwork.h"
#include "tests/filters/solid/solid_band_fixture.h"

namespace {

using solidtest::ReferenceRandom;
using solidtest::SolidBandFixture;

// Margins and band height in the order getMargins fills them, so that an expected layout can be
// written as one braced row.
struct PatchworkMargins {
    int32_t top = 0, bottom = 0, left = 0, right = 0, rows = 0;
};

// The layout follows from the engine's type and patch size, so both must be set before the call.
// The tests step their band loops by rows, which therefore has to come back above 0.
PatchworkMargins patchworkLayout(FilterPatchwork& engine) {
    PatchworkMargins m;
    int32_t mode = 1;
    engine.getMargins(m.top, m.bottom, m.left, m.right, m.rows, mode);
    return m;
}

TEST(Patchwork, MarginsByType) {
    struct Layout {
        int32_t type, n;
        PatchworkMargins want;
    };
    // For squares the top is (n + 3) / 4 + 1, so 16 gives 19 / 4 + 1 = 5, and the bottom, left and
    // right are 1.5 n, n and 2 n. For triangles the top is n / 2 and the left 2.5 n. The halves
    // round down: size 3 gives 1, 4, 7, 6.
    const Layout cases[] = {
        {kPatchSquares, 16, {5, 24, 16, 32, 16}},
        {kPatchSquares, 200, {51, 300, 200, 400, 200}},
        {kPatchTriangles, 16, {8, 24, 40, 32, 16}},
        {kPatchTriangles, 3, {1, 4, 7, 6, 3}},
    };
    for (const Layout& c : cases) {
        FilterPatchwork engine;
        engine.type = c.type;
        engine.patchWidth = engine.patchHeight = c.n;
        const PatchworkMargins m = patchworkLayout(engine);
        EXPECT_EQ(m.top, c.want.top) << c.type << " " << c.n;
        EXPECT_EQ(m.bottom, c.want.bottom);
        EXPECT_EQ(m.left, c.want.left);
        EXPECT_EQ(m.right, c.want.right);
        EXPECT_EQ(m.rows, c.want.rows);
    }
}

// One run of the square engine. The threshold is a percentage, holes leaves some pixels
// unselected, and untaken clears the column flags of some patches.
struct SquareCase {
    int32_t n, mode, threshold;
    bool phase, fluctuation, holes, untaken;
    int32_t width, height;
    const char* why;
};

using PatchPixels = std::vector<std::array<uint16_t, 4>>;

// The square painter of the rules, on the picture only (writes outside it are dropped).
PatchPixels patchworkSquareModel(const SolidBandFixture& f, const SquareCase& c, uint32_t seed) {
    const int32_t W = f.width, H = f.height, n = c.n;
    PatchPixels out(size_t(W * H));
    // The output starts as the source, so pixels that no patch or shadow reaches are expected
    // unchanged.
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x)
            for (size_t k = 0; k < 4; ++k) out[size_t(y * W + x)][k] = f.in(k, x, y);
    // The seed must equal the one given to the engine. The generator then runs on through the
    // bands, so one draw too many or too few shifts all later ones.
    ReferenceRandom random{seed};
    const int32_t top = (n + 3) / 4 + 1;
    // The integer division rounds down: 50 percent becomes 32767.
    const uint16_t threshold16 = uint16_t(c.threshold * 65535 / 100);
    const int32_t q = n / 4;
    for (int32_t band = 0; band * n < H; ++band) {
        const int32_t y0 = band * n;
        // With phase, odd bands start half a patch to the left: size 8 gives starts at -4, 4, 12
        // and so on. The first patch then averages just the part that lies in the picture.
        const int32_t first = c.phase && band % 2 == 1 ? -(n / 2) : 0;
        std::vector<int32_t> starts;
        for (int32_t x = first; x < W; x += n) starts.push_back(x);
        struct Patch {
            bool taken;
            std::array<uint16_t, 4> avg;
            uint16_t key;
        };
        std::vector<Patch> patches;
        for (size_t k = 0; k < starts.size(); ++k) {
            const int32_t x0 = starts[k];
            // A patch is taken or left by the flag of its leftmost column. That column may be
            // negative with phase, so the margin is added to stay inside the flag buffer.
            Patch p{f.columnFlags[size_t(x0 + f.margin)] != 0, {0, 0, 0, 0}, 0};
            if (p.taken) {
                uint64_t sum[4] = {0, 0, 0, 0}, cc = 0, oc = 0;
                for (int32_t y = y0; y < std::min(y0 + n, H); ++y)
                    for (int32_t x = std::max(x0, 0); x < std::min(x0 + n, W); ++x) {
                        // Unselected pixels count for nothing. Selected ones all enter the opacity
                        // average, but a fully transparent one is kept out of the colour average.
                        // Colours are not weighted by opacity.
                        if (!f.selected(x, y)) continue;
                        ++oc;
                        sum[3] += f.in(3, x, y);
                        if (!f.in(3, x, y)) continue;
                        ++cc;
                        for (size_t ch = 0; ch < 3; ++ch) sum[ch] += f.in(ch, x, y);
                    }
                // A patch without visible pixels has no divisor, so its colour average is 0; the
                // same holds for opacity when nothing is selected.
                for (size_t ch = 0; ch < 3; ++ch) p.avg[ch] = cc ? uint16_t(sum[ch] / cc) : 0;
                p.avg[3] = oc ? uint16_t(sum[3] / oc) : 0;
            }
            patches.push_back(p);
        }
        // Keys are settled for the whole band before any patch is painted. With random keys one
        // number is drawn for each patch, untaken ones included, and all of them come before the
        // first height draw.
        for (size_t k = 0; k < patches.size(); ++k) {
            const auto& a = patches[k].avg;
            uint16_t key = 0;
            if (c.mode == 0) key = std::max({a[0], a[1], a[2]});
            // The weights 29, 151 and 76 add up to 256, so the shift by 8 brings the sum back to
            // 16 bits.
            if (c.mode == 1) key = uint16_t((29u * a[2] + 151u * a[1] + 76u * a[0]) >> 8);
            if (c.mode == 2) key = (k + size_t(band)) % 2 ? 0xFFFF : 0;
            if (c.mode == 3) key = random.next() % 2 ? 0xFFFF : 0;
            patches[k].key = key;
        }
        for (size_t k = 0; k < patches.size(); ++k) {
            if (!patches[k].taken) continue;
            // D is how far the patch is lifted, up and to the left. A raised patch draws a number
            // even without fluctuation, where the remainder by 1 adds 0; a low patch draws one
            // just with fluctuation. Size 200 with fluctuation gives q = 50 and heights from 50 to
            // 61.
            int32_t D = 0;
            if (patches[k].key > threshold16)
                D = q + random.next() % (c.fluctuation ? std::max(2, q / 4) : 1);
            else if (c.fluctuation)
                D = random.next() % std::max(3, q / 4);
            const int32_t X = starts[k] - D, Y = -D;
            auto put = [&](int32_t row, int32_t x0, int32_t count, size_t ch, uint16_t value) {
                // Rows above the top margin are dropped even where they lie in the picture. For
                // size 200 the margin is 51, so a patch of the second band lifted by 55 loses
                // picture rows 145 to 148.
                if (row < -top) return;
                const int32_t y = y0 + row;
                for (int32_t x = x0; x < x0 + count; ++x)
                    if (x >= 0 && x < W && y >= 0 && y < H) out[size_t(y * W + x)][ch] = value;
            };
            for (size_t ch = 0; ch < 3; ++ch) {
                const uint16_t v = patches[k].avg[ch];
                const uint16_t h1 = uint16_t(std::min(v + 16384, 65535));
                // 0xDFFF + 8192 is exactly 65535, so larger averages are capped instead of
                // wrapping.
                const uint16_t h2 = v > 0xDFFF ? 65535 : uint16_t(v + 8192);
                const uint16_t s = uint16_t(v >> 2);
                put(Y, X, 1, ch, h1);
                put(Y, X + 1, n - 1, ch, h2);
                // The top row has one shadow pixel whatever D is. Patches are painted from left to
                // right, so a taken neighbour covers it when D is 0.
                put(Y, X + n, 1, ch, s);
                for (int32_t r = 1; r < n; ++r) {
                    put(Y + r, X, 1, ch, h2);
                    put(Y + r, X + 1, n - 1, ch, v);
                    // The right shadow widens by one pixel per row until it is D wide: with D = 4
                    // the rows have 1, 2, 3, 4, 4 and so on.
                    put(Y + r, X + n, std::min(r + 1, D), ch, s);
                }
                // The lower shadow starts one pixel further right on each row, while its right end
                // stays at X + n + D, the right edge of the unlifted patch. Its last row is
                // likewise the last row of the band.
                for (int32_t j = 0; j < D; ++j) put(Y + n + j, X + j, n + D - j, ch, s);
            }
            // Opacity takes one average over the patch and its shadow, without tones.
            for (int32_t r = 0; r < n; ++r)
                put(Y + r, X, n + std::min(r + 1, D), 3, patches[k].avg[3]);
            for (int32_t j = 0; j < D; ++j) put(Y + n + j, X + j, n + D - j, 3, patches[k].avg[3]);
        }
    }
    return out;
}

TEST(Patchwork, SquaresFollowThePainterModel) {
    const SquareCase cases[] = {
        {8, 2, 50, false, false, false, false, 45, 35, "check pattern, steady"},
        {8, 2, 50, true, false, true, false, 45, 35, "check pattern, phase, holes"},
        {12, 0, 60, false, true, true, false, 50, 40, "brightness with fluctuation"},
        {10, 1, 40, true, true, false, true, 53, 41, "grey, phase, untaken patches"},
        {16, 3, 50, false, true, true, false, 70, 50, "random keys"},
        {3, 0, 50, false, true, false, false, 20, 14, "size 3: q = 0"},
        {200, 2, 50, false, true, false, false, 230, 420, "raised over the top margin: clipped"},
    };
    for (const SquareCase& c : cases) {
        // The margin has to hold the widest side of the layout, the 2 n on the right.
        SolidBandFixture f(c.width, c.height, 2 * c.n + 2);
        f.randomise(uint32_t(c.n * 31 + c.mode), c.holes);
        // Flags are cleared at multiples of n. In the phase case odd bands start at -5, 5, 15, so
        // the untaken patches are those at 10 and 40 in the even bands.
        if (c.untaken)
            for (int32_t x = 0; x < c.width; x += c.n)
                if ((x / c.n) % 3 == 1) f.columnFlags[size_t(x + f.margin)] = 0;
        FilterPatchwork engine;
        engine.type = kPatchSquares;
        engine.patchWidth = engine.patchHeight = c.n;
        engine.mode = c.mode;
        engine.setThreshold(c.threshold);
        engine.flags =
            (c.phase ? kPatchPhaseFlag : 0) | (c.fluctuation ? kPatchFluctuationFlag : 0);
        const PatchworkMargins m = patchworkLayout(engine);
        // Seeded once before the first band, as the model carries its generator across bands too.
        seedRuntimeRandom(777);
        for (int32_t y0 = 0; y0 < c.height; y0 += m.rows)
            ASSERT_TRUE(engine.patchBand(f.band(y0, m.rows)));
        const PatchPixels want = patchworkSquareModel(f, c, 777);
        int64_t bad = 0;
        for (int32_t y = 0; y < c.height; ++y)
            for (int32_t x = 0; x < c.width; ++x)
                for (size_t k = 0; k < 4; ++k)
                    bad += (k < 3 ? f.out(k, x, y) : f.outOpacity(x, y)) !=
                           want[size_t(y * c.width + x)][k];
        EXPECT_EQ(bad, 0) << c.why;
    }
}

TEST(Patchwork, AWhitePictureRaisesEveryPatchAtThreshold99) {
    // Key 65535 exceeds 99 x 65535 / 100: every patch is raised by n / 4, so its top-left
    // corner pixel (h1 = 65535) lands n / 4 up and left of its place.
    SolidBandFixture f(40, 40, 42);
    for (auto& plane : f.source) std::fill(plane.begin(), plane.end(), 0xFFFF);
    f.reset();
    FilterPatchwork engine;
    engine.type = kPatchSquares;
    engine.patchWidth = engine.patchHeight = 20;
    engine.mode = kPatchBrightness;
    engine.setThreshold(99);
    engine.flags = 0;
    EXPECT_EQ(engine.threshold16, 64879);
    const PatchworkMargins m = patchworkLayout(engine);
    // The black sample sits in the last patch and in channel 0 alone. The brightness key is the
    // largest channel average, so it stays at 65535 and the patch is still raised.
    f.source[0][f.at(20, 20)] = 0;  // the shadow of the lower right patch shows its average
    f.reset();
    for (int32_t y0 = 0; y0 < 40; y0 += m.rows) engine.patchBand(f.band(y0, m.rows));
    // One black sample among 400 gives 26148465 / 400 = 65371, which tells the average apart from
    // the capped highlight.
    const uint16_t v = uint16_t((65535u * 399 + 0) / 400);
    // The last patch starts at 20 and is lifted by 20 / 4 = 5, so it covers 15 to 34. The final
    // shadow row ends at column 39, row 39.
    EXPECT_EQ(f.out(0, 39, 39), uint16_t(v >> 2)) << "shadow right of and below the last patch";
    EXPECT_EQ(f.out(0, 30, 30), v) << "inside the raised patch";
    EXPECT_EQ(f.out(0, 15, 15), 0xFFFF) << "top-left corner of the last patch: h1";
}

TEST(Patchwork, TrianglesPaintOnlyTonesOfTheirAverages) {
    // A uniform picture: every patch averages V; the painted pixels take V or its tones.
    const uint16_t V = 30000;
    // For V = 30000 the tones are 30000, 46384, 38192, 7500, 15000 and 26596, all distinct and
    // none of them capped.
    const std::set<uint16_t> tones = {V,
                                      uint16_t(V + 16384),
                                      uint16_t(V + 8192),
                                      uint16_t(V >> 2),
                                      uint16_t(V >> 1),
                                      uint16_t(((V >> 1) + uint32_t(V + 8192)) >> 1)};
    for (bool fluctuation : {false, true}) {
        SolidBandFixture f(64, 48, 2 * 16 + 16);
        for (auto& plane : f.source)
            for (int32_t y = 0; y < 48; ++y)
                for (int32_t x = 0; x < 64; ++x) plane[f.at(x, y)] = V;
        f.reset();
        FilterPatchwork engine;
        engine.type = kPatchTriangles;
        engine.patchWidth = engine.patchHeight = 16;
        engine.mode = kPatchCheck;
        engine.setThreshold(50);
        engine.flags = fluctuation ? kPatchFluctuationFlag : 0;
        const PatchworkMargins m = patchworkLayout(engine);
        seedRuntimeRandom(5);
        for (int32_t y0 = 0; y0 < 48; y0 += m.rows) engine.patchBand(f.band(y0, m.rows));
        int64_t plain = 0;
        for (int32_t y = 0; y < 48; ++y)
            for (int32_t x = 0; x < 64; ++x) {
                // All channels hold the same value, so checking channel 0 is enough.
                ASSERT_TRUE(tones.count(f.out(0, x, y))) << x << "," << y << " " << f.out(0, x, y);
                ASSERT_EQ(f.outOpacity(x, y), 0xFFFF);
                plain += f.out(0, x, y) == V;
            }
        // Membership alone would also accept a picture painted wholly in shadow, so more than half
        // of the 3072 pixels must show the plain average.
        EXPECT_GT(plain, 64 * 48 / 2);
    }
}

TEST(Patchwork, LayersWithoutThreeChannelsAreLeftAlone) {
    SolidBandFixture f(16, 12, 40, 2);
    f.randomise(3, false);
    FilterPatchwork engine;
    const PatchworkMargins m = patchworkLayout(engine);
    // With two channels the engine must refuse by its return value and leave the result planes as
    // they were.
    EXPECT_FALSE(engine.patchBand(f.band(0, m.rows)));
    EXPECT_EQ(f.result, f.source);
}

}  // namespace
