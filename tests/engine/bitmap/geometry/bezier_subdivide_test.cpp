// Midpoint subdivision of cubic segments: points worked out by hand with de Casteljau.
#include <array>
#include <vector>

#include <gtest/gtest.h>

#include "engine/bitmap/geometry/bezier_subdivide.h"

namespace {

using JQ::subdivideBezier;

// Pairs compare by exact float equality, which works because halving yields the expected values
// without rounding.
std::vector<std::pair<float, float>> pointsOf(const TmpPolygon& p) {
    std::vector<std::pair<float, float>> out;
    for (int32_t i = 0; i < p.count; ++i) out.emplace_back(p.data[i].x, p.data[i].y);
    return out;
}

TEST(SubdivideBezier, SplitsUntilEndsLieWithinTolerance) {
    using Points = std::vector<std::pair<float, float>>;
    // The midpoint of a cubic is (p0 + 3 p1 + 3 p2 + p3) / 8: x is (0 + 3 + 6 + 3) / 8 = 1.5 here,
    // and y is (0 + 24 + 24 + 0) / 8 = 6 for the arch.
    const std::array<TmpPoint, 4> line{{{0, 0}, {1, 0}, {2, 0}, {3, 0}}};
    const std::array<TmpPoint, 4> arch{{{0, 0}, {0, 8}, {8, 8}, {8, 0}}};
    const std::array<TmpPoint, 4> dot{{{5, 5}, {6, 6}, {4, 4}, {5, 5}}};
    struct Case {
        const std::array<TmpPoint, 4>& segment;
        float tolerance;
        int32_t depth, topDepth;
        Points want;
        const char* why;
    };
    // Equal depth and topDepth mark the top level, which splits whatever the tolerance: the loop's
    // ends are 0 apart and it still yields (5, 5). With tolerance 0 the depth of 2 ends the
    // splitting, after 1 + 2 = 3 points.
    const Case cases[] = {
        {line, 1.0f, 16, 16, {{0.75f, 0}, {1.5f, 0}, {2.25f, 0}}, "halves of 1.5 split once more"},
        {line, 2.0f, 16, 16, {{1.5f, 0}}, "the top level always splits"},
        {line, 1.0f, 0, 16, {}, "no depth: nothing"},
        {line, 0.0f, 2, 2, {{0.75f, 0}, {1.5f, 0}, {2.25f, 0}}, "depth limits the levels"},
        {arch, 100.0f, 16, 16, {{4, 6}}, "an arch: its midpoint (4, 6)"},
        {dot, 1.0f, 16, 16, {{5, 5}}, "a closed loop still gives its midpoint"},
    };
    for (const Case& c : cases) {
        TmpPolygon out;
        out.add(TmpPoint{-1, -1});  // appended after what is there
        subdivideBezier(c.segment, out, c.tolerance, c.depth, c.topDepth);
        Points want{{-1.0f, -1.0f}};
        want.insert(want.end(), c.want.begin(), c.want.end());
        EXPECT_EQ(pointsOf(out), want) << c.why;
    }
}

}  // namespace
