// The soft falloff as the pen pages use it (maximum 255), worked out by hand from the profile:
// full in the core, a Gaussian fade to the rim, nothing beyond.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/tree/tip/soft_brush_falloff.h"

namespace {

TEST(SoftBrushFalloffPages, CoreRimAndHardnessExtremes) {
    struct Case {
        double d, r;
        int32_t hardness, max, want;
        const char* why;
    };
    const Case cases[] = {
        {5, 10, 50, 255, 255, "the core's edge is full"},
        {10, 10, 50, 255, 3, "the rim: trunc(254 e^-4.5 + 0.001) + 1"},
        {10.5, 10, 50, 255, 0, "beyond the rim"},
        {0, 10, 0, 255, 255, "hardness 0: only the centre is full"},
        {5, 10, 0, 255, int32_t(254 * std::exp(-4.5 * 0.25) + 0.001) + 1, "hardness 0 fade"},
        {9.99, 10, 100, 255, 255, "hardness 100: full up to the rim"},
        {10, 10, 100, 255, 255, "hardness 100 at the rim"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JQ::softBrushFalloff(c.d, c.r, c.hardness, c.max), c.want) << c.why;
}

}  // namespace
