// Chains of Bezier segments flattened for the pattern filters: start points, the first split of
// every segment, the last end point left out, and the closed flag; values worked by hand.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/bitmap/geometry/bezier_subdivide.h"

namespace {

std::vector<std::pair<float, float>> chainPoints(const TmpPolygon& p) {
    std::vector<std::pair<float, float>> out;
    for (int32_t i = 0; i < p.count; ++i) out.emplace_back(p.data[i].x, p.data[i].y);
    return out;
}

TmpPolygon chainOf(std::initializer_list<TmpPoint> points, bool closed = false) {
    TmpPolygon p;
    for (const TmpPoint& q : points) p.add(q);
    p.closed = closed;
    return p;
}

}  // namespace

TEST(BezierChain, SegmentsInOrderWithoutTheLastEndPoint) {
    using Points = std::vector<std::pair<float, float>>;
    // Two straight segments: along x from (0, 0) to (3, 0), then along y to (3, 3).
    const TmpPolygon seven =
        chainOf({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {3, 3}}, true);
    const struct {
        float tolerance;
        int32_t depth;
        Points want;
        const char* why;
    } cases[] = {
        {2.0f, 16, {{0, 0}, {1.5f, 0}, {3, 0}, {3, 1.5f}}, "first split only: halves within 2"},
        {1.0f,
         16,
         {{0, 0}, {0.75f, 0}, {1.5f, 0}, {2.25f, 0}, {3, 0}, {3, 0.75f}, {3, 1.5f}, {3, 2.25f}},
         "halves of 1.5 split once more"},
        {0.0f, 0, {{0, 0}, {3, 0}}, "no depth: start points only"},
    };
    for (const auto& c : cases) {
        TmpPolygon out;
        JQ::flattenBezierChain(seven, out, c.tolerance, c.depth);
        EXPECT_EQ(chainPoints(out), c.want) << c.why;
        EXPECT_TRUE(out.closed);
    }
}

TEST(BezierChain, ShortSegmentsStillSplitOnceAndShortChainsGiveNothing) {
    // End points within a pixel of each other: one middle point, nothing more.
    const TmpPolygon tiny = chainOf({{5, 5}, {5.5f, 6}, {6, 6}, {5.5f, 5.5f}});
    TmpPolygon out;
    JQ::flattenBezierChain(tiny, out, 1.0f, 16);
    // Middle: a = (5.25, 5.5), b = (5.75, 6), c = (5.75, 5.75); d = (5.5, 5.75),
    // e = (5.75, 5.875); m = (5.625, 5.8125).
    EXPECT_EQ(chainPoints(out), (std::vector<std::pair<float, float>>{{5, 5}, {5.625f, 5.8125f}}));

    TmpPolygon none;
    JQ::flattenBezierChain(chainOf({{0, 0}, {1, 1}, {2, 2}}), none, 1.0f, 16);
    EXPECT_EQ(none.count, 0);
}
