// The beads and circle engines against models written here from the shading and disc rules
// (single precision, as the engines compute), on random pictures with holes in the selection:
// every pixel within 1 of the model.

#include <gtest/gtest.h>

#include <cmath>

#include "filters/solid/engines/filter_bead.h"
#include "filters/solid/engines/filter_circle.h"
#include "tests/filters/solid/solid_band_fixture.h"

namespace {

using solidtest::SolidBandFixture;

// The averages of a g x g cell at (x0, y0): colours over selected, not transparent pixels,
// opacity over selected ones.
std::array<uint16_t, 4> beadCircleCellAverage(const SolidBandFixture& f, int32_t x0, int32_t y0,
                                              int32_t g) {
    // A selected but transparent pixel lowers the opacity average and leaves the colours alone.
    // Two selected pixels with opacities 65535 and 0 and reds 1000 and 9000 average to opacity
    // 32767 and red 1000.
    uint64_t sum[4] = {0, 0, 0, 0}, colourCount = 0, opacityCount = 0;
    for (int32_t y = y0; y < std::min(y0 + g, f.height); ++y)
        for (int32_t x = x0; x < std::min(x0 + g, f.width); ++x) {
            if (!f.selected(x, y)) continue;
            ++opacityCount;
            sum[3] += f.in(3, x, y);
            if (!f.in(3, x, y)) continue;
            ++colourCount;
            for (size_t c = 0; c < 3; ++c) sum[c] += f.in(c, x, y);
        }
    std::array<uint16_t, 4> a{};
    // A cell without a counted pixel averages to 0, which also avoids a division by zero.
    for (size_t c = 0; c < 3; ++c) a[c] = colourCount ? uint16_t(sum[c] / colourCount) : 0;
    a[3] = opacityCount ? uint16_t(sum[3] / opacityCount) : 0;
    return a;
}

// Counts samples further than 1 from the model.
int64_t beadCircleMismatches(const SolidBandFixture& f,
                             const std::vector<std::array<uint16_t, 4>>& want) {
    int64_t bad = 0;
    for (int32_t y = 0; y < f.height; ++y)
        for (int32_t x = 0; x < f.width; ++x)
            for (size_t k = 0; k < 4; ++k) {
                const int32_t got = k < 3 ? f.out(k, x, y) : f.outOpacity(x, y);
                // The wanted value is widened to int32_t so that the difference keeps its sign.
                // One step either way is allowed for float rounding.
                bad += std::abs(got - int32_t(want[size_t(y * f.width + x)][k])) > 1;
            }
    return bad;
}

struct BeadCase {
    int32_t size;
    bool transparent, texture;
};

TEST(Bead, EveryPixelFollowsTheLitSphereModel) {
    const BeadCase cases[] = {{4, false, false},
                              {9, true, false},
                              {16, false, true},
                              {7, true, true},
                              {25, false, false}};
    for (const BeadCase& c : cases) {
        // 53 and 37 are primes, so the sizes used leave cut cells at the right and bottom edges;
        // size 16 leaves 5 columns and 5 rows.
        const int32_t g = c.size, W = 53, H = 37;
        SolidBandFixture f(W, H, g + 1);
        f.randomise(uint32_t(g), true);
        FilterBead engine;
        engine.beadSize = g;
        engine.transparentBack = c.transparent;
        engine.keepTexture = c.texture;
        int32_t top = 0, bottom = 0, left = 0, right = 0, rows = 0, mode = 1;
        engine.getMargins(top, bottom, left, right, rows, mode);
        EXPECT_EQ(rows, g);
        EXPECT_EQ(bottom, g);
        EXPECT_EQ(right, g);
        for (int32_t y0 = 0; y0 < H; y0 += g) engine.beadBand(f.band(y0, g));

        // Light vector (-1, 1, 1) normalised; eye at (0, 0, 2000).
        const float l = 1.0f / std::sqrt(3.0f);
        const float L[3] = {-l, l, l};
        // Sphere radius and half cell, both in pixels. For size 4 they are 2.5 and 2, so x runs
        // from -2 to 1 and y from 2 down to -1.
        const float R = float(g + 1) / 2, h = float(g) / 2;
        std::vector<std::array<uint16_t, 4>> want(size_t(W * H));
        for (int32_t y0 = 0; y0 < H; y0 += g)
            for (int32_t x0 = 0; x0 < W; x0 += g) {
                const auto avg = beadCircleCellAverage(f, x0, y0, g);
                for (int32_t v = 0; v < g && y0 + v < H; ++v)
                    for (int32_t u = 0; u < g && x0 + u < W; ++u) {
                        auto& out = want[size_t((y0 + v) * W + x0 + u)];
                        const float x = float(u) - h, y = h - float(v);
                        const float len = std::sqrt(x * x + y * y + 2000.0f * 2000.0f);
                        // Unit vector from the eye through the pixel's point on the plane z = 0.
                        const float D[3] = {x / len, y / len, -2000.0f / len};
                        const float b = 2 * (D[2] * 2000.0f);
                        // Discriminant of the ray meeting a sphere at the origin; D has length 1,
                        // so the leading factor is 1. Both terms lie near 16,000,000, where
                        // neighbouring floats are 1 apart, while 4 * R * R is just 25 for size 4.
                        // Rounding can therefore decide rim pixels, and the order of operations
                        // and the single precision matter.
                        const float disc = b * b - 4 * (2000.0f * 2000.0f - R * R);
                        if (disc < 0) {
                            // The ray misses the sphere: black, with the cell's average opacity
                            // unless the background is transparent.
                            out = {0, 0, 0, c.transparent ? uint16_t(0) : avg[3]};
                            continue;
                        }
                        // b is negative, so subtracting the root gives the nearer hit, on the side
                        // that faces the eye.
                        const float t = (-b - std::sqrt(disc)) / 2;
                        // The sphere's centre is the origin, so the hit point divided by its
                        // length is the surface normal.
                        float N[3] = {t * D[0], t * D[1], t * D[2] + 2000.0f};
                        const float nlen = std::sqrt(N[0] * N[0] + N[1] * N[1] + N[2] * N[2]);
                        for (float& n : N) n /= nlen;
                        const float nl = N[0] * L[0] + N[1] * L[1] + N[2] * L[2];
                        const float diffuse = std::max(nl, 0.0f);
                        float rd = 0;
                        // The sum mirrors the light about the normal with its sign reversed, and D
                        // runs away from the eye. The two signs cancel, and rd nears 1 where the
                        // highlight faces the eye.
                        for (int k = 0; k < 3; ++k) rd += (L[k] - 2 * nl * N[k]) * D[k];
                        // 24 is an even power, so without the test a negative rd would light the
                        // wrong side as well.
                        const float specular = rd >= 0 ? std::pow(rd, 24.0f) : 0.0f;
                        uint16_t value[3];
                        for (size_t k = 0; k < 3; ++k) {
                            const float colour = float(avg[k]) / 65535.0f;
                            // 0.3 is the light that reaches shaded parts too. Colour 0.5 with
                            // diffuse 0.5 and no highlight gives 0.4, about 26214. The cap at 1
                            // keeps the conversion to uint16_t in range.
                            const float s = std::min(
                                (1 + colour) * specular / 3 + (diffuse + 0.3f) * colour, 1.0f);
                            value[k] = uint16_t(s * 65535.0f);
                            // The texture comes from the single source pixel, not the cell
                            // average: source 40000 and shade 20000 give 10000 + 15000 = 25000.
                            if (c.texture)
                                value[k] = uint16_t(0.25f * float(f.in(k, x0 + u, y0 + v)) +
                                                    0.75f * float(value[k]));
                        }
                        // Distance inward from the rim. Above 1 the pixel keeps its full value; at
                        // 0.5 an opaque bead halves its colours, while a transparent one keeps
                        // them and halves its opacity. The small floor on edge keeps the factor
                        // from turning negative.
                        const float k = R - std::sqrt(x * x + y * y);
                        const float edge = std::max(k, 0.0001f);
                        for (size_t ch = 0; ch < 3; ++ch)
                            out[ch] = k > 1 || c.transparent ? value[ch]
                                                             : uint16_t(float(value[ch]) * edge);
                        out[3] = k > 1 || !c.transparent ? avg[3] : uint16_t(float(avg[3]) * edge);
                    }
            }
        EXPECT_EQ(beadCircleMismatches(f, want), 0) << "size " << g;
    }
}

TEST(Bead, LayersWithoutThreeChannelsStayUnchanged) {
    // The last argument gives the layer a single channel; the lit model needs three, so neither
    // colour nor opacity may change.
    SolidBandFixture f(12, 8, 5, 1);
    f.randomise(1, false);
    FilterBead engine;
    engine.beadSize = 4;
    engine.beadBand(f.band(0, 4));
    EXPECT_EQ(f.result, f.source);
    EXPECT_EQ(f.resultOpacity, f.sourceOpacity);
}

struct CircleCase {
    int32_t size, enlargement;
    bool white;
};

TEST(Circle, DiscsAddUpAsTheModelSays) {
    // Size 100 makes one cell of the whole 61 x 43 picture, and enlargement 1 is the case where m
    // becomes 2.
    const CircleCase cases[] = {
        {4, 1, false}, {9, 2, false}, {16, 5, false}, {11, 3, true}, {100, 5, false}};
    for (const CircleCase& c : cases) {
        const int32_t g = c.size, a = c.enlargement, W = 61, H = 43;
        FilterCircle engine;
        engine.cellSize = g;
        engine.enlargement = a;
        int32_t top = 0, bottom = 0, left = 0, right = 0, rows = 0, mode = 1;
        engine.getMargins(top, bottom, left, right, rows, mode);
        const int32_t half = (g - 1) / 2;
        const float r0 = std::sqrt(float(2 * half * half)) + 1;
        // How far the largest disc reaches above its cell. Size 16 with enlargement 5 has half 7
        // and r0 about 10.9, so 7 - 54.5 is cut to -47 and e is 47; the margins are then 50 above
        // and 66 below.
        const int32_t e = std::abs(int32_t(float(half) - r0 * float(a)));
        EXPECT_EQ(top, e + 3);
        EXPECT_EQ(bottom, e + g + 3);
        EXPECT_EQ(left, 0);
        EXPECT_EQ(rows, g);

        SolidBandFixture f(W, H, std::max(top, bottom) + 1);
        f.randomise(uint32_t(g * 7 + a), true);
        if (c.white)
            for (int32_t y = 0; y < H; ++y)
                for (int32_t x = 0; x < W; ++x)
                    for (auto& plane : f.source) plane[f.at(x, y)] = 65535;
        // The driver starts the destination as opaque black.
        for (auto& plane : f.result) std::fill(plane.begin(), plane.end(), 0);
        std::fill(f.resultOpacity.begin(), f.resultOpacity.end(), 0xFFFF);
        // Discs of one band spread into the rows of others, so sums build up across these calls
        // and the destination must not be reset between them.
        for (int32_t y0 = 0; y0 < H; y0 += g) engine.circleBand(f.band(y0, g));

        std::vector<std::array<uint16_t, 4>> want(size_t(W * H), {0, 0, 0, 0xFFFF});
        for (int32_t y0 = 0; y0 < H; y0 += g)
            for (int32_t x0 = 0; x0 < W; x0 += g) {
                const auto avg = beadCircleCellAverage(f, x0, y0, g);
                // The weights add up to 256, so a white cell gives exactly 65535.
                const uint32_t Y = (76u * avg[0] + 151u * avg[1] + 29u * avg[2]) >> 8;
                // The radius grows with brightness, from r0 for a black cell to r0 * a for a white
                // one: about 10.9 to 54.5 for size 16 and enlargement 5.
                const float t = r0 + float(Y) * r0 * float(a - 1) / 65535.0f;
                const float m = a == 1 ? 2.0f : float(a);
                // K falls with the square of the radius, so larger discs add less at a given
                // distance.
                const float K = r0 / (0.68f * m * t * t);
                // Corner of the disc's box relative to the cell. A black cell of size 16 gives 7.5
                // - 10.9 = -3.4, which floor takes to -4 where a plain cast would stop at -3.
                const int32_t w = int32_t(std::floor(float(g - 1) / 2 - t));
                const int32_t n = int32_t(2 * (t + 1));
                for (int32_t i = 0; i < n; ++i)
                    for (int32_t j = 0; j < n; ++j) {
                        const int32_t X = x0 + w + j, Y0 = y0 + w + i;
                        if (X < 0 || X >= W || Y0 < 0 || Y0 >= H) continue;
                        const float H2 = std::sqrt((float(j) - t) * (float(j) - t) +
                                                   (float(i) - t) * (float(i) - t));
                        if (!(H2 < t)) continue;
                        const float fr = t - H2;
                        auto& out = want[size_t(Y0 * W + X)];
                        if (!(out[0] == 65535 && out[1] == 65535 && out[2] == 65535))
                            for (size_t k = 0; k < 3; ++k) {
                                // The factor H2 makes a disc a ring: nothing is added at the
                                // centre, most near the rim, and fr fades the last pixel.
                                const float add = K * H2 * (fr >= 1 ? 1.0f : fr) * float(avg[k]);
                                // Added in 32 bits and then capped: 60000 + 10000 becomes 65535,
                                // where 16 bits would wrap to 4464.
                                out[k] =
                                    uint16_t(std::min(uint32_t(out[k]) + uint32_t(add), 65535u));
                            }
                        if ((out[3] & avg[3]) != 65535) {
                            const uint32_t k = fr >= 1 ? avg[3] : uint32_t(fr * float(avg[3]));
                            // Opacities combine as 1 - (1 - a)(1 - b), and the product fits in 32
                            // bits. From the opaque start the second factor is 0, so out[3] stays
                            // 65535 whatever k is.
                            const uint32_t L = ((65535 - k) * (65535u - out[3])) >> 16;
                            out[3] = uint16_t(L < 32768 ? 65535 - L : 65536 - L);
                        }
                    }
            }
        EXPECT_EQ(beadCircleMismatches(f, want), 0) << "size " << g << " enlargement " << a;
    }
}

TEST(Circle, StartsOpaqueBlackAndLeavesFewerThanThreeChannelsAlone) {
    FilterCircle engine;
    JQ::FColorValue colour;
    uint16_t opacity = 0;
    // The starting colour is fixed, so both pointers may be null.
    ASSERT_TRUE(engine.initialColor(nullptr, nullptr, colour, opacity));
    EXPECT_EQ(opacity, 0xFFFF);
    EXPECT_EQ(colour.rgb.red, 0);
    EXPECT_EQ(colour.rgb.green, 0);
    EXPECT_EQ(colour.rgb.blue, 0);
    EXPECT_EQ(colour.rgb.alpha, 0xFFFF);

    SolidBandFixture f(12, 8, 12, 2);
    f.randomise(1, false);
    int32_t top = 0, bottom = 0, left = 0, right = 0, rows = 0, mode = 1;
    engine.getMargins(top, bottom, left, right, rows, mode);
    // rows comes from getMargins, so the band is one full row of cells at the engine's default
    // size.
    engine.circleBand(f.band(0, rows));
    // The destination was not blackened here as the driver does it, so unchanged means equal to
    // the source.
    EXPECT_EQ(f.result, f.source);
}

}  // namespace
