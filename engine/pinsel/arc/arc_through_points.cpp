/*
 * Computes a circular arc from a chord p0-p1 and a bending point. The bending point is first slid
 * parallel to the chord onto the chord's bisector; the circle through that level point and both
 * ends then gives centre, radius and angles. out is written only on success.
 */
#include "engine/pinsel/arc/arc_through_points.h"

#include <cmath>

#include "engine/tree/transform/quad_geometry.h"

namespace JQ::Pinsel {

namespace {

FloatPoint arcFloat(const TmpPoint& p) {
    return {p.x, p.y};
}

// The perpendicular bisector of q-x meets that of x-p at the centre of the circle through all
// three.
bool arcBisectorsMeet(const TmpPoint& q, const TmpPoint& x, const TmpPoint& p, TmpPoint& centre) {
    const TmpPoint mq = (q + x) * 0.5f;
    const TmpPoint mp = (p + x) * 0.5f;
    const FloatPoint dq{x.y - q.y, -(x.x - q.x)};
    const FloatPoint dp{x.y - p.y, -(x.x - p.x)};
    FloatPoint c;
    if (!intersectLines2D(dq, arcFloat(mq), dp, arcFloat(mp), &c, nullptr, nullptr)) return false;
    centre = {c.x, c.y};
    return true;
}

double arcAngle(const TmpPoint& p, const TmpPoint& c) {
    return std::atan2(static_cast<double>(p.y - c.y), static_cast<double>(p.x - c.x));
}

}  // namespace

bool arcThroughPoints(const TmpPoint& p0, const TmpPoint& p1, const TmpPoint& p2, CircleArc& out) {
    const TmpPoint d = p1 - p0;
    const TmpPoint m = (p0 + p1) * 0.5f;
    FloatPoint x;
    if (!intersectLines2D(arcFloat(d), arcFloat(p2), {d.y, -d.x}, arcFloat(m), &x, nullptr,
                          nullptr))
        return false;
    const TmpPoint level{x.x, x.y};
    TmpPoint c;
    if (!arcBisectorsMeet(p0, level, p1, c)) return false;

    const double a0 = arcAngle(p0, c);
    double a1 = arcAngle(p1, c);
    double am = arcAngle(level, c);
    // Puts both angles at or after a0, so that comparing them tells whether the level point lies
    // on the way from p0 to p1.
    if (a1 < a0) a1 += kFullTurn;
    if (am < a0) am += kFullTurn;
    CircleArc arc;
    arc.centre = c;
    if (a1 < am) {
        // The arc through the level point runs the other way round.
        arc.startAngle = a1;
        // Keeps endAngle above startAngle. For p0 = 0, 0, p1 = 2, 0 and p2 = 5, 1, the level point
        // is 1, 1 and a0, a1, am are pi, 2 pi and 2.5 pi, so the arc runs from 2 pi to 3 pi.
        arc.endAngle = a1 > a0 ? a0 + kFullTurn : a0;
        arc.reversed = true;
    } else {
        arc.startAngle = a0;
        arc.endAngle = a1;
    }
    const double dx = static_cast<double>(c.x) - p0.x;
    const double dy = static_cast<double>(c.y) - p0.y;
    arc.radius = std::sqrt(dx * dx + dy * dy);
    arc.arcLength = arc.radius * (arc.endAngle - arc.startAngle);
    out = arc;
    return true;
}

}  // namespace JQ::Pinsel
