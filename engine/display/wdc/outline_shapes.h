#pragma once
// The outline shapes that tools and path views hand to the device-context wrapper. The
// wrapper draws each by its kind; each outline owns what it holds (points, text).

#include <memory>
#include <span>

#include "engine/bitmap/geometry/frect_f.h"
#include "engine/bitmap/geometry/tmp_polygon.h"
#include "engine/bitmap/node/fbitmap_links.h"
#include "engine/bitmap/runtime/jq_string.h"

namespace JQ {

// Kind code and clone of one outline class; the clone drops tag and anchor.
template <class Shape, class Base, int32_t Kind>
class GStrokeOf : public Base {
  public:
    static constexpr int32_t kKind = Kind;
    using Base::Base;
    GStroke* clone() const override {
        auto copy = std::make_unique<Shape>(static_cast<const Shape&>(*this));
        copy->tag = -1;
        copy->dx = copy->dy = 0;
        copy->anchored = 0;
        return copy.release();
    }
    int32_t kind() const override { return Kind; }
};

class GStrokeLine : public GStrokeOf<GStrokeLine, GStroke, 3> {
  public:
    TmpPoint from;
    TmpPoint to;

    GStrokeLine() = default;
    GStrokeLine(TmpPoint p0, TmpPoint p1) : from(p0), to(p1) {}
    // Corner 0 at from, corner 1 at to, not ordered.
    FRectF shapeBounds() const override;
    void moveBy(const TmpPoint& offset) override;
};

// The rectangle and the ellipse share their layout: a box and a filled byte.
class GStrokeBox : public GStroke {
  public:
    FRectF corners;
    uint8_t filled = 0;

    GStrokeBox() = default;
    GStrokeBox(const FRectF& rect, uint8_t isFilled) : corners(rect), filled(isFilled) {}
    FRectF shapeBounds() const override { return corners; }
    // An invalid box becomes the valid degenerate box at the offset.
    void moveBy(const TmpPoint& offset) override;
};

class GStrokeOval : public GStrokeOf<GStrokeOval, GStrokeBox, 4> {
  public:
    using GStrokeOf::GStrokeOf;
};

class GStrokeRect : public GStrokeOf<GStrokeRect, GStrokeBox, 5> {
  public:
    using GStrokeOf::GStrokeOf;
    // The handle square: corners (-3, -3) and (5, 5) in screen pixels, valid.
    static const FRectF& handleBox();
    // A handle square anchored at the document point, with the given fill and tag.
    static std::unique_ptr<GStrokeRect> makeHandle(TmpPoint at, uint8_t filled, int32_t tag);
};

class GStrokePolygon : public GStrokeOf<GStrokePolygon, GStroke, 6> {
  public:
    TmpPolygon points;
    uint8_t filled = 0;

    GStrokePolygon() = default;
    GStrokePolygon(const TmpPolygon& polygon, uint8_t isFilled)
        : points(polygon), filled(isFilled) {}
    // FRectF::boundsOf of the points; empty without points.
    FRectF shapeBounds() const override;
    void moveBy(const TmpPoint& offset) override;
};

class GStrokePolyPolygon : public GStrokeOf<GStrokePolyPolygon, GStroke, 7> {
  public:
    TmpPolyPolygon polygons;
    uint8_t filled = 0;

    GStrokePolyPolygon() = default;
    GStrokePolyPolygon(const TmpPolyPolygon& set, uint8_t isFilled)
        : polygons(set), filled(isFilled) {}
    FRectF shapeBounds() const override;
    void moveBy(const TmpPoint& offset) override;
};

// A text label; its bounds are the empty rectangle (the extent is only known on a device).
class GStrokeString : public GStrokeOf<GStrokeString, GStroke, 8> {
  public:
    String text;        // null: draws nothing
    TmpPoint position;  // top-left corner of the text

    GStrokeString() = default;
    GStrokeString(const char* label, TmpPoint at) : text(label), position(at) {}
    void moveBy(const TmpPoint& offset) override;
};

// Bezier control points, 3n + 1 of them; filled is kept but never drawn.
class GStrokeBezier : public GStrokeOf<GStrokeBezier, GStrokePolygon, 9> {
  public:
    using GStrokeOf::GStrokeOf;
};

// The tag of the first anchored outline with a tag of 0 or more whose rectangle, divided by the
// zoom and moved by the anchor, holds the document point (edges included); -1 for none.
int32_t findOutlineHandle(std::span<GStroke* const> outlines, const TmpPoint& point, float zoom);

}  // namespace JQ
