// Light and shadow: its numbers (blur weights, scale, strength factor, stencil order) and whole
// pictures of five bands through the buffered driver against a reference that blurs and
// differentiates the whole selection at once.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/pinsel/engine_support.h"
#include "filters/light/light_and_shadow.h"
#include "filters/light/light_commands.h"
#include "filters/light/region_test_image.h"

using namespace pinseltest;

TEST(LightAndShadow, Numbers) {
    // A height h gives 4h + 1 weights, of which the outer two on each side are 0. For height 2
    // sigma is 5 / 3, so the steps 1 and 2 give 100 * exp(-0.18) = 83 and 100 * exp(-0.72) = 48
    // after truncation.
    EXPECT_EQ(shadowBlurWeights(1), (std::vector<int32_t>{0, 0, 100, 0, 0}));
    EXPECT_EQ(shadowBlurWeights(2), (std::vector<int32_t>{0, 0, 48, 83, 100, 83, 48, 0, 0}));
    EXPECT_EQ(shadowBlurWeights(10).size(), 41u);
    // Heights below 3 share the scale 255 * 6; from 3 on it is 255 / (0.8 * height) * 6. The small
    // shortfall from 637.5 comes from 0.8 being a float widened to double.
    EXPECT_EQ(shadowScale(1), 1530.0);
    EXPECT_EQ(shadowScale(2), 1530.0);
    EXPECT_NEAR(shadowScale(3), 637.4999905, 1e-7);
    EXPECT_NEAR(shadowScale(5), 382.4999943, 1e-7);
    EXPECT_NEAR(shadowScale(10), 191.2499972, 1e-7);
    // The float 0.01 is slightly below a hundredth, so 131070 + 8192 comes out just under 139262
    // and truncates to 139261.
    EXPECT_EQ(shadowStrengthFactor(100), 139261) << "one less than the engine's starting value";
    EXPECT_EQ(shadowStrengthFactor(1), 9502);
    // Both widths fit the picture width plus 64, rounded up to a multiple of 4: 65 becomes 68, and
    // 164 stays.
    EXPECT_EQ(ShadowBand::mapWidth(1), 68);
    EXPECT_EQ(ShadowBand::mapWidth(100), 164);
}

TEST(LightAndShadow, RecordPositionsPickTheirStencils) {
    struct Case {
        int32_t position, stencil, corner;  // corner: the +6 weight two rows from the light
    };
    // Position 2 (lower right) is engine stencil 3; a position the dialog never writes acts as 0.
    for (const Case& c : {Case{0, 0, 0}, Case{1, 1, 1}, Case{2, 3, 2}, Case{3, 2, 3}, Case{7, 0, 0},
                          Case{-1, 0, 0}}) {
        // The record holds the command number, height, strength and light position, in that order.
        auto engine = CFilterLightAndShadow::apply({{3191, 5, 50, c.position}});
        ASSERT_TRUE(engine);
        EXPECT_EQ(engine->stencil(), c.stencil) << c.position;
        const ShadowStencil& k = shadowStencil(engine->stencil());
        // The light's corner holds the weight 6 at (dx, dy) = (-1, -3) style positions.
        const int32_t sx = c.corner == 0 || c.corner == 3 ? -1 : 1;
        const int32_t sy = c.corner <= 1 ? -1 : 1;
        EXPECT_EQ(k[static_cast<size_t>(3 + 3 * sy)][static_cast<size_t>(3 + sx)], 6) << c.position;
        EXPECT_EQ(k[static_cast<size_t>(3 + sy)][static_cast<size_t>(3 + 3 * sx)], 6) << c.position;
    }
    // Height 0 is raised to 1 and strength 500 acts as 100, while a record with another command
    // number yields no engine.
    auto engine = CFilterLightAndShadow::apply({{3191, 0, 500, 0}});
    EXPECT_EQ(engine->height(), 1);
    EXPECT_EQ(engine->strengthFactor(), 139261);
    EXPECT_FALSE(CFilterLightAndShadow::apply({{3192, 5, 50, 0}}));
}

namespace {

// The stencils of record positions 0 and 2, as the tables give them.
constexpr int32_t kUpperLeft[7][7] = {{0, 0, 6, -1, -1, 0, 0},     {0, 6, 4, 3, -2, -1, 0},
                                      {6, 4, 1, 2, 2, -2, -1},     {-1, 3, 2, 0, -5, -3, 0},
                                      {-1, -2, 2, -5, -4, -1, -1}, {0, -1, -3, -3, -1, -1, 0},
                                      {0, 0, 0, 0, -1, 0, 0}};
// The weights of each table add up to 0, so a flat height map gives no shade. The two tables are
// not exact half-turns of each other, so neither can be derived from the other.
constexpr int32_t kLowerRight[7][7] = {{0, 0, -1, 0, -1, 0, 0},     {0, -1, -1, -3, -2, -1, 0},
                                       {-1, -1, -4, -5, 2, -2, -1}, {0, -3, -5, 0, 2, 3, -1},
                                       {-1, -2, 2, 2, 1, 4, 6},     {0, -1, -2, 3, 4, 6, 0},
                                       {0, 0, -1, -1, 6, 0, 0}};

// Rows are stored one after another, so channel c of pixel (x, y) is colour[(y * width + x) * 3 +
// c].
struct ShadowScene {
    int32_t width, height;
    std::vector<uint16_t> colour;     // 3 per pixel
    std::vector<uint16_t> selection;  // 0 or 0xFFFF; all 0xFFFF without a selection
};

ShadowScene shadowScene(int32_t w, int32_t h, uint32_t seed, bool selected) {
    ShadowScene s{w, h, {}, {}};
    std::mt19937 rng(seed);
    s.colour.resize(static_cast<size_t>(w * h * 3));
    for (auto& v : s.colour) v = static_cast<uint16_t>(rng());
    s.selection.assign(static_cast<size_t>(w * h), 0xFFFF);
    if (selected) {
        // The selection is made of cells 11 wide and 9 high, about two thirds of them selected,
        // which puts many edges inside the picture; shade arises only near edges. The + 1 covers
        // the partial cells: 100 x 150 needs 10 * 17.
        std::vector<uint8_t> cells(static_cast<size_t>((w / 11 + 1) * (h / 9 + 1)));
        for (auto& c : cells) c = rng() % 3 != 0;
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                s.selection[static_cast<size_t>(y * w + x)] =
                    cells[static_cast<size_t>((y / 9) * (w / 11 + 1) + x / 11)] ? 0xFFFF : 0;
    }
    return s;
}

// The whole picture's height map, blurred rows then columns, and the shade of every selected
// pixel; the map reaches far enough past the picture that its own edges never matter.
std::vector<uint16_t> shadowReference(const ShadowScene& s, int32_t height, int32_t strength,
                                      const int32_t (&k)[7][7]) {
    // The farthest height that can affect a pixel is 3 for the stencil plus 20 for the blur at
    // height 10, well within 40.
    const int32_t border = 40, mw = s.width + 2 * border, mh = s.height + 2 * border;
    // Selected pixels become 0, and unselected ones and everything outside the picture 255, so
    // even a full selection has edges along the picture's border.
    std::vector<int32_t> map(static_cast<size_t>(mw * mh), 255);
    for (int32_t y = 0; y < s.height; ++y)
        for (int32_t x = 0; x < s.width; ++x)
            map[static_cast<size_t>((y + border) * mw + x + border)] =
                255 - (s.selection[static_cast<size_t>(y * s.width + x)] >> 8);
    const int32_t r = 2 * height;
    const double sigma = (r + 1) / 3.0;
    std::vector<int32_t> w(static_cast<size_t>(2 * r + 1), 0);
    int32_t total = 0;
    // The sum starts and ends two steps inside the array, leaving zeros at the ends; height 1
    // keeps only the middle weight of 100.
    for (int32_t i = -(r - 2); i <= r - 2; ++i)
        total += w[static_cast<size_t>(i + r)] =
            static_cast<int32_t>(100 * std::exp(-(i * i) / (2 * sigma * sigma)) + 0.001);
    // Each pass reads the old map and replaces it only when finished, so no blurred value feeds
    // its own pass. At height 2 the weights add up to 362, and a pixel just right of a straight
    // edge gets (83 + 48) * 255 / 362 = 92.
    auto blur = [&](bool rows) {
        std::vector<int32_t> out(map.size());
        for (int32_t y = 0; y < mh; ++y)
            for (int32_t x = 0; x < mw; ++x) {
                int32_t sum = 0;
                for (int32_t i = -r; i <= r; ++i) {
                    const int32_t px = rows ? x + i : x, py = rows ? y : y + i;
                    const bool in = px >= 0 && py >= 0 && px < mw && py < mh;
                    sum += w[static_cast<size_t>(i + r)] *
                           (in ? map[static_cast<size_t>(py * mw + px)] : 255);
                }
                out[static_cast<size_t>(y * mw + x)] = sum / total;
            }
        map = out;
    };
    // Each pass truncates its division, so swapping the passes could change results by a step.
    blur(true);
    blur(false);
    const auto f = static_cast<int64_t>(strength * 131070 * static_cast<double>(0.01f) + 8192);
    const double scale = height < 3 ? 1530.0 : 255 / (height * static_cast<double>(0.8f)) * 6;
    std::vector<uint16_t> out = s.colour;
    for (int32_t y = 0; y < s.height; ++y)
        for (int32_t x = 0; x < s.width; ++x) {
            // An unselected pixel keeps its colour, though its height still shapes the shade of
            // selected neighbours.
            if (s.selection[static_cast<size_t>(y * s.width + x)] == 0) continue;
            int32_t sum = 0;
            for (int32_t dy = -3; dy <= 3; ++dy)
                for (int32_t dx = -3; dx <= 3; ++dx)
                    sum += k[dy + 3][dx + 3] *
                           map[static_cast<size_t>((y + dy + border) * mw + x + dx + border)];
            // Division truncates toward 0, so sums from -12 to 12 leave the pixel as it is.
            const int32_t p = sum / 13;
            if (p == 0) continue;
            // With strength 50, f is 73726; p = 10 at scale 1530 then shifts all three channels by
            // 737260 / 1530 = 481, and a negative p darkens by the same rule.
            const auto d = static_cast<int64_t>(static_cast<double>(p * f) / scale);
            for (size_t c = 0; c < 3; ++c) {
                uint16_t& v = out[static_cast<size_t>(y * s.width + x) * 3 + c];
                v = static_cast<uint16_t>(std::clamp<int64_t>(v + d, 0, 65535));
            }
        }
    return out;
}

}  // namespace

TEST(LightAndShadow, WholePicturesAgainstTheReference) {
    struct Case {
        int32_t height, strength, position;
        bool selected;
    };
    // The heights fall on both sides of the scale's change at 3, and the positions stay at 0 and
    // 2, the ones with a table above.
    const Case cases[] = {{1, 50, 0, true},
                          {2, 100, 2, true},
                          {5, 30, 0, true},
                          {10, 100, 2, true},
                          {3, 70, 0, false}};
    for (const Case& c : cases) {
        const ShadowScene s =
            shadowScene(100, 150, 21 + static_cast<uint32_t>(c.height), c.selected);
        Doc doc(s.width, s.height);
        auto sel = coverage(s.width, s.height, 0);
        for (int32_t y = 0; y < s.height; ++y)
            for (int32_t x = 0; x < s.width; ++x) {
                const uint16_t* v = &s.colour[static_cast<size_t>(y * s.width + x) * 3];
                doc.layer->setColor({x, y}, PixVec(FColor16(v[0], v[1], v[2], 0xFFFF)), false);
                sel->setPixel({x, y}, s.selection[static_cast<size_t>(y * s.width + x)], false);
            }
        auto engine = CFilterLightAndShadow::apply({{3191, c.height, c.strength, c.position}});
        ASSERT_TRUE(engine);
        regiontest::installLayerServices();
        TestEngine e;
        doc.aim(e);
        // The masks are bare pointers, so sel has to stay alive until the run ends. Without a
        // selection the engine gets an empty span, which must act like the all 0xFFFF selection of
        // the reference.
        FBitmap* masks[] = {sel.get()};
        engine->begin(nullptr, e);
        engine->run(e, c.selected ? std::span<FBitmap* const>(masks) : std::span<FBitmap* const>(),
                    nullptr);
        const auto want =
            shadowReference(s, c.height, c.strength, c.position == 2 ? kLowerRight : kUpperLeft);
        // Both counts are per channel, and changed compares the reference with the source, so a
        // case in which nothing is shaded cannot pass unnoticed.
        int64_t bad = 0, changed = 0;
        PixVec v;
        for (int32_t y = 0; y < s.height; ++y)
            for (int32_t x = 0; x < s.width; ++x) {
                doc.layer->getColor({x, y}, v);
                for (int32_t ch = 0; ch < 3; ++ch) {
                    const size_t i =
                        static_cast<size_t>(y * s.width + x) * 3 + static_cast<size_t>(ch);
                    bad += v.get(ch) != want[i];
                    changed += want[i] != s.colour[i];
                }
            }
        EXPECT_EQ(bad, 0) << c.height << " " << c.position;
        EXPECT_GT(changed, 100) << "the case shades something";
    }
}
