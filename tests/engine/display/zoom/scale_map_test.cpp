/*
 * Checks the arithmetic behind zooming: how long the target is, which mode a pair of scales
 * selects, and which source position each target pixel reads. The tests are tables of inputs and
 * expected results, most of them chosen at a boundary where rounding or the choice of mode
 * changes. Positions are a whole source pixel plus a fraction in sixteenths.
 */
#include "engine/display/zoom/scale_map.h"

#include <gtest/gtest.h>

#include <vector>

namespace JQ {
namespace {

// What counts is how far source x scale exceeds a whole number, not how far the scale does. At
// length 1000 an excess of 1e-9 pixel is dropped, while 1e-7 already adds a pixel.
TEST(ZoomGeometry, TargetLengthRoundsUpOnlyBeyondAMillionth) {
    struct Case {
        int32_t source;
        double scale;
        int32_t want;
        const char* why;
    } cases[] = {
        {50, 1.1, 55, "55.00000000000001 is 55, not 56"},
        {100, 0.5, 50, "exact half"},
        {10, 0.33, 4, "3.3 rounds up"},
        {3, 1.0 / 3, 1, "0.9999999999 is within a millionth below 1"},
        {1000, 1.000000000001, 1000, "1e-9 above counts as whole"},
        {1000, 1.0000000001, 1001, "1e-7 above rounds up"},
        {1000, 1.00001, 1001, "1e-2 above rounds up"},
    };
    for (const Case& c : cases) EXPECT_EQ(scaledLength(c.source, c.scale), c.want) << c.why;
}

// Whole modes need equal scales on both axes, so 2 x 3 is General although both are whole. A
// reduction by 16 is General too, while an enlargement by 40 is still whole. General reports
// factor 1.
TEST(ZoomGeometry, ModesOfTheScales) {
    struct Case {
        double sx, sy;
        ZoomMode mode;
        int32_t factor;
    } cases[] = {
        {1.0, 1.0, ZoomMode::Copy, 1},
        {0.5, 0.5, ZoomMode::WholeReduce, 2},
        {0.4, 0.4, ZoomMode::General, 1},
        {1.0 / 16, 1.0 / 16, ZoomMode::General, 1},
        {0.5, 0.25, ZoomMode::General, 1},
        {0.9999995, 0.9999995, ZoomMode::WholeReduce, 1},
        {2.0, 2.0, ZoomMode::WholeEnlarge, 2},
        {3.0, 3.0, ZoomMode::WholeEnlarge, 3},
        {40.0, 40.0, ZoomMode::WholeEnlarge, 40},
        {2.0, 3.0, ZoomMode::General, 1},
        {1.5, 1.5, ZoomMode::General, 1},
    };
    for (const Case& c : cases) {
        const ZoomModeChoice got = chooseZoomMode(c.sx, c.sy);
        EXPECT_EQ(got.mode, c.mode) << c.sx << " x " << c.sy;
        EXPECT_EQ(got.factor, c.factor) << c.sx << " x " << c.sy;
    }
}

// The vector is sized beforehand because buildScaleMap writes through a bare pointer; total has to
// include the sentinels after the n entries.
std::vector<ScaleMapEntry> mapOf(int32_t n, int32_t s, int32_t total, bool smooth) {
    std::vector<ScaleMapEntry> map(static_cast<size_t>(total));
    buildScaleMap(map.data(), n, s, total, smooth);
    return map;
}

// A smooth enlargement spreads s - 1 steps over n - 1 gaps: 2 pixels to 5 advance by 1/4, or 4
// sixteenths, and end exactly on pixel 1. Otherwise entry i lies at i x s / n, so 5 to 2 puts
// entry 1 at 2.5, that is pixel 2 and 8 sixteenths. Both sentinels stand at s with fraction 0.
TEST(ZoomGeometry, ScaleMapPositionsInSixteenths) {
    struct Case {
        int32_t n, s;
        bool smooth;
        std::vector<std::pair<int32_t, int32_t>> want;  // n entries then two sentinels
        const char* why;
    } cases[] = {
        {5, 2, true, {{0, 0}, {0, 4}, {0, 8}, {0, 12}, {1, 0}, {2, 0}, {2, 0}}, "corner to corner"},
        {4, 2, false, {{0, 0}, {0, 8}, {1, 0}, {1, 8}, {2, 0}, {2, 0}}, "i x s / n"},
        {3, 1, true, {{0, 0}, {0, 0}, {0, 0}, {1, 0}, {1, 0}}, "one source pixel"},
        {3, 3, true, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 0}}, "same size"},
        {2, 5, false, {{0, 0}, {2, 8}, {5, 0}, {5, 0}}, "reduction ignores smooth"},
        {2, 5, true, {{0, 0}, {2, 8}, {5, 0}, {5, 0}}, "reduction ignores smooth"},
    };
    for (const Case& c : cases) {
        const auto map = mapOf(c.n, c.s, static_cast<int32_t>(c.want.size()), c.smooth);
        for (size_t i = 0; i < c.want.size(); ++i) {
            EXPECT_EQ(map[i].source, c.want[i].first) << c.why << " at " << i;
            EXPECT_EQ(map[i].frac, c.want[i].second) << c.why << " at " << i;
        }
    }
}

}  // namespace
}  // namespace JQ
