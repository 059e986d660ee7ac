#pragma once
// What the path tools share: hit tolerances in path units at the drafter's view scale, and the
// readouts and feedback shapes every tool gives.

#include "engine/pinsel/info.h"
#include "engine/stroke/drafter/drafter.h"
#include "engine/stroke/unit_bez.h"

namespace JQ::FStroke {

// A point is hit when both |dx| and |dy| are within: a square, not a circle.
inline float handleTolerance(const Drafter& d) {
    return 4.0f / d.viewScale();
}
inline float segmentTolerance(const Drafter& d) {
    return 3.0f / d.viewScale();
}

inline bool shiftHeld(const Drafter& d) {
    return (d.modifiers & Drafter::modShift) != 0;
}

inline void showDistance(Drafter& d, const TmpPoint& v) {
    d.setReadout(new Pinsel::InfoDist(v.x, v.y));
}

// Point readouts of the start and end of a drag and the distance between them.
inline void showDrag(Drafter& d, const TmpPoint& from, const TmpPoint& to) {
    d.setPointReadout(from, 5);
    d.setPointReadout(to, 6);
    showDistance(d, to - from);
}

// Handle square and lines, shown once by every view of the path and deleted.
inline void showHandleSquare(Drafter& d, const TmpPoint& at) {
    d.showOutline(GStrokeRect::makeHandle(at, 1, -1).release(), true);
}
inline void showLine(Drafter& d, const TmpPoint& from, const TmpPoint& to) {
    d.showOutline(new GStrokeLine(from, to), true);
}
inline void showBezier(Drafter& d, TmpPoint p0, TmpPoint p1, TmpPoint p2, TmpPoint p3) {
    TmpPolygon control(0, 4);
    for (const TmpPoint& p : {p0, p1, p2, p3}) control.add(p);
    d.showOutline(new GStrokeBezier(control, 0), true);
}

}  // namespace JQ::FStroke
