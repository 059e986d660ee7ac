/*
 * Moves, turns and scales an outline's points in place and measures it; a polygon set offsets and
 * measures itself through its polygons.
 */
#include "engine/bitmap/geometry/tmp_polygon.h"

IntPoint& addPoints(IntPoint& out, const IntPoint& a, const IntPoint& b) {
    out.x = a.x + b.x;
    out.y = a.y + b.y;
    return out;
}

void TmpPolygon::offset(const TmpPoint& p) {
    for (TmpPoint& q : *this) q += p;
}

void TmpPolygon::rotate(double a, double b) {
    const long double la = a, lb = b;
    for (TmpPoint& q : *this) {
        // Both old coordinates are kept, since the second formula still needs the old x: a = 1, b
        // = 0 takes (1, 0) to (0, -1).
        const long double x = q.x, y = q.y;
        q.x = static_cast<float>(lb * x + la * y);
        q.y = static_cast<float>(lb * y - la * x);
    }
}

void TmpPolygon::scale(float factor) {
    for (TmpPoint& q : *this) q = q * factor;
}

FRectF TmpPolygon::bounds() const {
    FRectF r;
    return r.boundsOf({begin(), end()});
}

void TmpPolyPolygon::offset(const TmpPoint& p) {
    for (TmpPolygon& poly : *this) poly.offset(p);
}

FRectF& TmpPolyPolygon::bounds(FRectF& out) const {
    // Cleared first, because unite only grows what is already there.
    out = FRectF();
    for (const TmpPolygon& poly : *this)
        if (poly.count > 0) out.unite(poly.bounds());
    return out;
}
