// The circular arc through a chord's ends bent by a third point, checked against the
// circumcircle worked out here and the side of the chord the arc must bulge to.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/pinsel/arc/arc_through_points.h"

namespace JQ::Pinsel {
namespace {

TmpPoint arcPointAt(const CircleArc& a, double t) {
    return {static_cast<float>(a.centre.x + a.radius * std::cos(t)),
            static_cast<float>(a.centre.y + a.radius * std::sin(t))};
}

// Where the bending point's level meets the chord's perpendicular bisector.
TmpPoint levelPoint(const TmpPoint& p0, const TmpPoint& p1, const TmpPoint& b) {
    const double dx = p1.x - p0.x, dy = p1.y - p0.y;
    const double len = std::hypot(dx, dy);
    const double nx = -dy / len, ny = dx / len;  // unit normal of the chord
    const double h = (b.x - p0.x) * nx + (b.y - p0.y) * ny;
    return {static_cast<float>((p0.x + p1.x) / 2 + h * nx),
            static_cast<float>((p0.y + p1.y) / 2 + h * ny)};
}

struct ArcCase {
    TmpPoint p0, p1, bulge;
    const char* why;
};

TEST(ArcThroughPoints, PassesTheEndsAndTheLevelOfTheBulge) {
    const ArcCase cases[] = {
        {{0, 0}, {100, 0}, {30, 20}, "a shallow bow: passes (50, 20), not (30, 20)"},
        {{0, 0}, {100, 0}, {70, -20}, "bulging the other way"},
        {{0, 0}, {100, 0}, {50, 200}, "a bulge beyond the radius: more than half a circle"},
        {{100, 0}, {0, 0}, {30, 20}, "the chord drawn right to left"},
        {{10, 10}, {10, 90}, {-30, 40}, "a vertical chord"},
        {{5, 5}, {60, 40}, {200, -80}, "a slanted chord, bulge far past its end"},
    };
    for (const ArcCase& c : cases) {
        SCOPED_TRACE(c.why);
        CircleArc a;
        ASSERT_TRUE(arcThroughPoints(c.p0, c.p1, c.bulge, a));
        const TmpPoint x = levelPoint(c.p0, c.p1, c.bulge);
        // The circle through p0, p1 and x.
        for (const TmpPoint& q : {c.p0, c.p1, x})
            EXPECT_NEAR(std::hypot(q.x - a.centre.x, q.y - a.centre.y), a.radius, 1e-3);
        EXPECT_GT(a.endAngle, a.startAngle);
        EXPECT_LT(a.endAngle - a.startAngle, 6.2831853);
        const TmpPoint from = arcPointAt(a, a.startAngle);
        const TmpPoint to = arcPointAt(a, a.endAngle);
        const TmpPoint wantFrom = a.reversed ? c.p1 : c.p0;
        const TmpPoint wantTo = a.reversed ? c.p0 : c.p1;
        EXPECT_NEAR(from.x, wantFrom.x, 1e-3);
        EXPECT_NEAR(from.y, wantFrom.y, 1e-3);
        EXPECT_NEAR(to.x, wantTo.x, 1e-3);
        EXPECT_NEAR(to.y, wantTo.y, 1e-3);
        // x lies within the swept angles.
        double ax = std::atan2(x.y - a.centre.y, x.x - a.centre.x);
        while (ax < a.startAngle) ax += 6.283185307178;
        EXPECT_LE(ax, a.endAngle + 1e-6);
        EXPECT_NEAR(a.arcLength, a.radius * (a.endAngle - a.startAngle), 1e-6);
    }
}

TEST(ArcThroughPoints, AShallowBowHasItsCircle) {
    // Centre (50, cy) with 50^2 + cy^2 = (20 - cy)^2: cy = -52.5, r = 72.5.
    CircleArc a;
    ASSERT_TRUE(arcThroughPoints({0, 0}, {100, 0}, {30, 20}, a));
    EXPECT_NEAR(a.centre.x, 50.0, 1e-4);
    EXPECT_NEAR(a.centre.y, -52.5, 1e-4);
    EXPECT_NEAR(a.radius, 72.5, 1e-4);
    // The short way through the bottom, from (100, 0) back to (0, 0).
    EXPECT_TRUE(a.reversed);
    EXPECT_NEAR(a.endAngle - a.startAngle, 2 * std::atan2(50.0, 52.5), 1e-5);
    const TmpPoint mid = arcPointAt(a, (a.startAngle + a.endAngle) / 2);
    EXPECT_NEAR(mid.x, 50.0f, 1e-3);
    EXPECT_NEAR(mid.y, 20.0f, 1e-3);
}

TEST(ArcThroughPoints, NoCircleLeavesTheOutputAlone) {
    const ArcCase cases[] = {
        {{0, 0}, {100, 0}, {30, 0}, "bulge on the chord"},
        {{0, 0}, {100, 0}, {150, 0}, "bulge on the chord's line past its end"},
        {{20, 20}, {20, 20}, {30, 40}, "equal ends"},
    };
    for (const ArcCase& c : cases) {
        SCOPED_TRACE(c.why);
        CircleArc a;
        a.radius = 7;
        EXPECT_FALSE(arcThroughPoints(c.p0, c.p1, c.bulge, a));
        EXPECT_EQ(a.radius, 7);
    }
}

}  // namespace
}  // namespace JQ::Pinsel
