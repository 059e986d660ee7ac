#pragma once
// The circular arc through the two ends of a chord, bent by a third point: the arc passes the
// point of the chord's perpendicular bisector that lies as far from the chord as the bending
// point does, so the bending point only sets how far the arc bulges.

#include "engine/bitmap/geometry/tmp_point.h"

namespace JQ::Pinsel {

// One full turn in radians, as the arc code adds it.
inline constexpr double kFullTurn = 6.283185307178;

struct CircleArc {
    TmpPoint centre;
    double startAngle = 0;  // radians, endAngle > startAngle
    double endAngle = 0;
    double radius = 0;
    bool reversed = false;  // the angles run from p1 back to p0
    double arcLength = 0;   // radius x swept angle
};

// False (out untouched) when no circle passes the three points: p0 = p1, or the bending point
// on the chord's line.
bool arcThroughPoints(const TmpPoint& p0, const TmpPoint& p1, const TmpPoint& p2, CircleArc& out);

}  // namespace JQ::Pinsel
