#pragma once
// Path-wide helpers that are not members: segment copies, handle comparison, the Shift
// constraint of the path tools, and the chain walks.

#include "engine/stroke/guides.h"
#include "engine/stroke/unit_bez.h"

namespace JQ::FStroke {

// Copies of the segments with their points and slot-0 texts (shared ones stay shared) and the
// chain links among them: new points, then segments, then texts. Nothing is inserted.
void copySegments(const Array<Base*>& segments, Array<Base*>& out);
// The outline bounds of the guides of either set that the other set has no equal of: old ones
// first, each set in its order. Guides are matched through their identity, so large handle sets
// compare in linear time.
void unmatchedGuideBounds(const Array<Guide*>& oldGuides, const Array<Guide*>& newGuides,
                          Array<FRectF>& out);
// The areas to redraw between two handle sets, merged where they meet.
void diffGuides(const Array<Guide*>& oldGuides, const Array<Guide*>& newGuides, Array<FRectF>& out);
// The Shift constraint: to the axes, the diagonals or both; whole path units.
TmpPoint constrainDrag(const TmpPoint& start, const TmpPoint& p, bool diagonals, bool axes);
// The control polygon (3n + 1 points, closed 0) of the chain through the segment, appended to
// out; the chain's first slot-0 text or null. Marks the segments visited.
AttrString* chainPolyline(Unit& segment, TmpPolyPolygon& out);
// Every segment of the object's chain(s) once (a point: the chains of its users).
void collectChains(Base& object, Array<Unit*>& out, bool viaPoint);
// The objects depending on this one through users and holders, each once.
void collectDependents(const Base& object, Array<Base*>& out);

template <class T>
bool arrayHas(const Array<T>& a, const T& v) {
    for (const T& x : a)
        if (x == v) return true;
    return false;
}

}  // namespace JQ::FStroke
