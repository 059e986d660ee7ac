#pragma once
// Float points, polygons and polygon sets (outlines with holes) of the path and text code.
// A polygon set owns its polygons' point blocks: copying copies them, destroying frees them.

#include <cstdint>

#include "engine/bitmap/geometry/bound_rect.h"
#include "engine/bitmap/geometry/frect_f.h"
#include "engine/bitmap/geometry/tmp_point.h"
#include "engine/bitmap/runtime/jq_array.h"

// Sum of two integer points written into the caller's point, which is returned.
IntPoint& addPoints(IntPoint& out, const IntPoint& a, const IntPoint& b);

class TmpPolygon : public JQ::Array<TmpPoint> {
  public:
    int32_t closed = 0;

    TmpPolygon() = default;
    explicit TmpPolygon(int32_t isClosed, int32_t initialCapacity = 0)
        : JQ::Array<TmpPoint>(initialCapacity, 16), closed(isClosed) {}

    void offset(const TmpPoint& p);
    // (x, y) becomes (b x + a y, b y - a x) in extended precision: a = sin, b = cos turns the
    // polygon by the angle.
    void rotate(double a, double b);
    // Multiplies every coordinate (document scale to view scale).
    void scale(float factor);
    // FRectF::boundsOf of the points: valid when the polygon has points.
    FRectF bounds() const;
};

class TmpPolyPolygon : public JQ::Array<TmpPolygon> {
  public:
    void offset(const TmpPoint& p);
    // Union of the bounds of the polygons that have points; invalid when none has.
    FRectF& bounds(FRectF& out) const;
};

// The poly-polygon records kept by text laid along a path.
struct PolyPolygonRecord {
    TmpPolyPolygon polygons;
    int32_t tag = 0;
};

class PolyPolygonList : public JQ::Array<PolyPolygonRecord> {};
