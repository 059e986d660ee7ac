// Zoom stepping: the worked steps for each setting, the clamps, and settings outside 0..4.
#include <gtest/gtest.h>

#include "tools/params/panel/zoom_step.h"

namespace {

// Both tests drive nextZoomFactor with a scale, a direction and a setting. The first pins its
// results to a table of worked steps. The second compares the function with itself just past the
// ends of the setting range, so it relies on the table for the actual numbers of settings 0 and 4.
TEST(ZoomStep, WorkedSteps) {
    struct Case {
        int32_t setting;
        double scale;
        bool up;
        double expected;
    };
    // Results stay within 1/16 and 16 even when the scale starts outside: 20.0 gives 16.0 in both
    // directions.
    const Case cases[] = {
        {1, 1.0, true, 2.0},
        {1, 1.0, false, 0.5},
        {1, 0.5, false, 1.0 / 3},
        {1, 1.0 / 3, true, 0.5},
        {1, 2.5, false, 1.0},
        {1, 16.0, true, 16.0},
        {1, 1.0 / 32, false, 1.0 / 16},
        {0, 1.0, true, 1.5},
        {0, 1.0, false, 2.0 / 3},
        {0, 0.5, true, 2.0 / 3},
        {2, 1.0, true, 2.0},
        {2, 1.0, false, 0.5},
        {3, 1.0, false, 1.0 / 3},
        {4, 1.0, false, 0.25},
        {4, 1.0, true, 4.0},
        {2, 4.5, false, 2.0},
        {2, 3.0, false, 1.0 / 16},  // the step below 200 % is 0, clamped
        {1, 0.5, true, 1.0},
        {1, 0.99, true, 1.0},
        {1, 0.9, false, 0.5},
        {4, 0.25, true, 1.0},
        {4, 0.25, false, 0.125},
        {1, 20.0, true, 16.0},
        {1, 20.0, false, 16.0},
        {1, 1.0 / 16, false, 1.0 / 16},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(JQ::nextZoomFactor(c.scale, c.up, c.setting), c.expected)
            << "setting " << c.setting << " scale " << c.scale << (c.up ? " up" : " down");
    }
}

TEST(ZoomStep, SettingOutsideTableTakesNearestEnd) {
    // Starting scales at 1, below it and above it, since the step can differ on each side.
    for (double scale : {1.0, 0.5, 2.5, 0.1}) {
        for (bool up : {true, false}) {
            EXPECT_DOUBLE_EQ(JQ::nextZoomFactor(scale, up, -7), JQ::nextZoomFactor(scale, up, 0));
            EXPECT_DOUBLE_EQ(JQ::nextZoomFactor(scale, up, 5), JQ::nextZoomFactor(scale, up, 4));
            // 1 << 30 still fits int32_t, so it tests a far-off setting without overflow.
            EXPECT_DOUBLE_EQ(JQ::nextZoomFactor(scale, up, 1 << 30),
                             JQ::nextZoomFactor(scale, up, 4));
        }
    }
}

}  // namespace
