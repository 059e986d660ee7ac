#pragma once
// The outline shapes that tools and path views hand to the device-context wrapper. The
// wrapper draws each by its kind; points are in document units.

#include <memory>

#include "engine/bitmap/geometry/frect_f.h"
#include "engine/bitmap/geometry/tmp_polygon.h"
#include "engine/bitmap/node/fbitmap_links.h"

namespace JQ {

template <class Shape, int32_t Kind>
class GStrokeOf : public GStroke {
  public:
    GStroke* clone() const override {
        return std::make_unique<Shape>(static_cast<const Shape&>(*this)).release();
    }
    int32_t kind() const override { return Kind; }
};

class GStrokeLine : public GStrokeOf<GStrokeLine, 3> {
  public:
    TmpPoint from;
    TmpPoint to;
};

class GStrokeOval : public GStrokeOf<GStrokeOval, 4> {
  public:
    FRectF corners;
    uint8_t filled = 0;
};

class GStrokeRect : public GStrokeOf<GStrokeRect, 5> {
  public:
    FRectF corners;
    uint8_t filled = 0;
};

class GStrokePolygon : public GStrokeOf<GStrokePolygon, 6> {
  public:
    TmpPolygon points;
    uint8_t filled = 0;
};

class GStrokeBezier : public GStrokeOf<GStrokeBezier, 9> {
  public:
    JQ::Array<TmpPoint> points;  // 3n + 1
};

}  // namespace JQ
