// Posterisation against an exact integer model of evenly spaced levels, and the level clamps.

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

#include "engine/bitmap/tiles/tile_arith.h"
#include "filters/engines/filter_posterize.h"
#include "filters/engines/inside_ellipse.h"

// Pins a posterise engine's value mapping and its in-place block pass, then two free helpers,
// insideEllipse and ratio16. Single values go through level(), while processBlock() rewrites whole
// planes that are compared with copies taken beforehand. Expected values come from integer
// arithmetic in the tests, so a rounding change of one unit fails wherever equality is asserted.
TEST(FilterPosterize, TwoLevelsSplitAtHalf) {
    const FilterPosterize engine(2);
    EXPECT_EQ(engine.level(32767), 0);
    EXPECT_EQ(engine.level(32768), 65535);
    EXPECT_EQ(engine.level(0), 0);
    EXPECT_EQ(engine.level(65535), 65535);
}

TEST(FilterPosterize, LevelsAreClamped) {
    // Requests below 2 rise to 2 and those above 255 drop to 255. At one level the spacing 65535 /
    // (L - 1) would divide by zero.
    const std::array<std::pair<int32_t, int32_t>, 6> cases{
        {{-5, 2}, {1, 2}, {2, 2}, {7, 7}, {254, 254}, {1000, 255}}};
    for (auto [asked, used] : cases) EXPECT_EQ(FilterPosterize(asked).levels(), used) << asked;
}

// Reference: k = floor(v * L / 65536) exactly, then k * 65535 / (L - 1).
TEST(FilterPosterize, EveryValueFallsToItsEvenLevel) {
    for (int32_t levels : {2, 3, 5, 16, 100, 255}) {
        const FilterPosterize engine(levels);
        for (uint32_t v = 0; v <= 0xFFFF; ++v) {
            // Since v stays below 65536, k ends at levels - 1 and the top level is exactly 65535.
            // With 3 levels, v = 30000 gives k = 90000 / 65536 = 1 and level 65535 / 2 = 32767.
            const uint32_t k = v * static_cast<uint32_t>(levels) / 65536u;
            ASSERT_EQ(engine.level(static_cast<uint16_t>(v)), k * 65535u / (levels - 1))
                << levels << " " << v;
        }
    }
}

TEST(FilterPosterize, BlockRewritesEveryPlane) {
    std::mt19937 random(3);
    std::vector<uint16_t> a(6 * 3), b(6 * 3);
    for (auto& v : a) v = static_cast<uint16_t>(random());
    for (auto& v : b) v = static_cast<uint16_t>(random());
    const auto a0 = a, b0 = b;
    std::array<uint16_t*, 2> planes{a.data(), b.data()};
    const FilterPosterize engine(4);
    engine.processBlock(FilterBlock{0, 0, 5, 3, 6, planes});  // column 5 lies outside the block
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 6; ++x) {
            const size_t i = static_cast<size_t>(y) * 6 + x;
            const auto want = [&](uint16_t v) -> uint16_t {
                // Evaluation runs left to right, so the first division must truncate before the
                // scaling: 40000 gives 160000 / 65536 = 2, then 2 * 65535 / 3 = 43690.
                return x == 5 ? v : static_cast<uint16_t>(v * 4u / 65536u * 65535u / 3u);
            };
            EXPECT_EQ(a[i], want(a0[i]));
            EXPECT_EQ(b[i], want(b0[i]));
        }
}

TEST(InsideEllipse, EdgesOfTheDiscAndWideRegions) {
    struct Case {
        int32_t x, y, rx, ry;
        bool inside;
    };
    // The centre is (rx, ry) and the rim counts as outside: at (19, 10) the distance is 9 of 10,
    // at (20, 10) it is 10 of 10.
    const Case cases[] = {
        {20, 10, 10, 10, false},
        {19, 10, 10, 10, true},  // (2rx, ry) out, (2rx - 1, ry) in
        {10, 0, 10, 10, false},
        {10, 1, 10, 10, true},
        {0, 0, 10, 10, false},
        {40, 5, 20, 5, false},
        {39, 5, 20, 5, true},
        {20, 0, 20, 5, false},
        {5, 0, 0, 5, false},
        {0, 5, 0, 5, true},  // zero axis skips its scaling
        // Squares past 32 bits.
        {0, 100000, 100000, 100000, false},
        {1, 100000, 100000, 100000, true},
        {100000, 199999, 100000, 100000, true},
        {100000, 200000, 100000, 100000, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(insideEllipse(c.x, c.y, c.rx, c.ry), c.inside)
            << c.x << "," << c.y << " " << c.rx << "x" << c.ry;
}

TEST(Ratio16, TableOfRatios) {
    EXPECT_EQ(JQ::ratio16(0x8000, 0x8000), 0xFFFF);
    EXPECT_EQ(JQ::ratio16(0x9000, 0x8000), 0xFFFF);
    EXPECT_NEAR(JQ::ratio16(0x4000, 0x8000), 0x7FFF, 1);
    EXPECT_EQ(JQ::ratio16(100, 200), 100u * 65535u / 200u);
    EXPECT_NEAR(JQ::ratio16(30000, 60000), 32767, 2);
}
