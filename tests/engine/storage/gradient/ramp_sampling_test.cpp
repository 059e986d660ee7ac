/*
 * Checks rampSample against values worked by hand on one short row. A table pairs a position and a
 * footprint with the expected sample under both edge rules, and a single loop reads the entries
 * with smoothing on. Positions that are infinite or not a number are included, which fixes what
 * comes out when ordinary arithmetic gives no usable index. A last check turns smoothing off.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/storage/gradient/ramp_sampling.h"

using namespace JQ;

namespace {

// Samples 1000, 2000, 3000, 4000: distinct ends, a step of 1000.
const std::vector<uint16_t> kSamplingRow = {1000, 2000, 3000, 4000};

}  // namespace

TEST(RampSampling, PointAndBoxTable) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The box starts at x and spans footprint samples: x 0.5 with footprint 2 covers [0.5, 2.5),
    // so 0.5 x 1000 + 2000 + 0.5 x 3000 = 4000, and dividing by 2 gives 2000.
    struct Case {
        double x, footprint;
        RampEdges edges;
        uint16_t want;
        const char* why;
    };
    const auto C = RampEdges::clamped;
    // Wrapped positions repeat every 4 samples, the length of the row: 9.25 less two turns is
    // 1.25, which gives 0.75 x 2000 + 0.25 x 3000 = 2250.
    const auto W = RampEdges::wrapped;
    const std::vector<Case> cases = {
        {1.25, 1, C, 2250, "point: mix of samples 1 and 2"},
        {-0.5, 1, C, 1000, "point below 0: the first"},
        {2.5, 1, C, 3500, "point just before the end: still a mix"},
        {3, 1, C, 4000, "point with x + 1 at the end: the last"},
        {nan, 1, C, 1000, "point not a number: the first"},
        {inf, 1, C, 4000, "point infinite: the last"},
        {-inf, 1, C, 1000, "point minus infinity: the first"},
        {3.5, 1, W, 2500, "wrapped point: the last into the first"},
        {-0.5, 1, W, 2500, "wrapped point below 0"},
        {9.25, 1, W, 2250, "wrapped point two turns on"},
        {nan, 1, W, 1000, "wrapped point not a number"},
        {0.5, 2, C, 2000, "box: half of 0, all of 1, half of 2"},
        {-3, 3.5, C, 1000, "box ending before 1: the first at once"},
        {-1, 3, C, 1333, "box from below 0: the first sample twice, then 1"},
        {4, 2, C, 4000, "box starting at the end: the last"},
        {2, 4, C, 3750, "box beyond the end reads the last"},
        {nan, 2, C, 1000, "box not a number"},
        {0, 1e12, C, 3999, "box over a huge footprint: the last, truncated from below"},
        {3, 2, W, 2500, "wrapped box: the last, then the first"},
        {0, 4, W, 2500, "wrapped box of one turn: the average"},
        {0.5, 1e9, W, 2500, "wrapped box of many turns"},
        {1, 0.5, C, 2000, "footprint below 1: point sampling"},
        {1, inf, C, 2000, "infinite footprint: point sampling"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(rampSample(kSamplingRow, c.x, c.footprint, true, c.edges), c.want);
    }
    // Smooth off: point sampling whatever the footprint.
    EXPECT_EQ(rampSample(kSamplingRow, 0.5, 2, false, RampEdges::clamped), 1500);
}
