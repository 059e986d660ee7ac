#pragma once
// Coverage forms turn a gesture's geometry into coverage: a 16-bit plane (0 none, 65535 full)
// placed by its offset in the target layer's coordinates. FormBase is the common part; the shape
// interfaces derive from it virtually, so a form with two interfaces has one name and one
// parameter block. Gestures hold a FormBase* and reach an interface with formCast; a null
// answer means a form of the wrong family, and the gesture does nothing.

#include <cstdint>
#include <memory>

#include "engine/bitmap/geometry/frect_f.h"
#include "engine/bitmap/geometry/tmp_polygon.h"
#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/runtime/jq_array.h"
#include "engine/bitmap/tiles/value_grid.h"
#include "engine/pinsel/pinsel_obj.h"
#include "engine/tree/tip/form_base_pen.h"

namespace JQ {
class GStroke;
}

namespace JQ::Pinsel {

class FormBase : public Obj {
  public:
    FormBase() = default;
    FormBase(const FormBase&) = delete;
    FormBase& operator=(const FormBase&) = delete;
    virtual ~FormBase() = default;
};

// The checked down-cast from a form to one of its interfaces; null when it has not that one.
template <class Interface>
Interface* formCast(FormBase* form) {
    return dynamic_cast<Interface*>(form);
}

// A shape given by two corners (rectangles, ellipses, the line of the pen form).
class FormBaseDrag : public virtual FormBase {
  public:
    // The rectangle p0-p1 as it is (valid, not reordered) to outline.
    virtual void outlineBetween(Engine& engine, const TmpPoint& p0, const TmpPoint& p1,
                                TmpPolyPolygon& out);
    // Appends the closed polygons that bound the shape inside r.
    virtual void outline(Engine& engine, const FRectF& r, TmpPolyPolygon& out) = 0;
    // Orders the corners per axis and renders coverage.
    virtual FRectF coverageBetween(DocImageState* doc, Engine& engine, const TmpPoint& p0,
                                   const TmpPoint& p1, std::unique_ptr<FBitmap>& out);
    // Fills the outline (even-odd, area coverage at the edges) into a new coverage bitmap;
    // returns the outline's bounds. No bitmap when the bounds are not valid.
    virtual FRectF coverage(DocImageState* doc, Engine& engine, const FRectF& r,
                            std::unique_ptr<FBitmap>& out);
    // Whether Shift may force equal sides, and snap to the axes.
    virtual bool allowsSquare() { return true; }
    virtual bool allowsAxes() { return true; }
    // Appends the on-screen outline between the corners, in the display root's coordinates.
    virtual void feedback(Engine& engine, const TmpPoint& p0, const TmpPoint& p1,
                          Array<GStroke*>& out);

  protected:
    // Moves the polygons from the target layer's coordinates to the display root's and appends
    // one unfilled outline object holding them.
    static void appendFeedback(Engine& engine, TmpPolyPolygon& polygons, Array<GStroke*>& out);
};

// A shape given by a list of points (polygons, lassos, the flood forms' clip).
class FormBasePolygon : public virtual FormBase {
  public:
    virtual void reset() {}
    // Appends the rubber band from the last vertex to p (p is not added); clear: whether the
    // gesture must first erase its previous rubber band.
    virtual void previewPoint(const TmpPoint& p, int32_t index, Array<GStroke*>& outlines,
                              uint8_t& clear) = 0;
    // Appends the outline of the new edge and adds p as a vertex.
    virtual void addPoint(const TmpPoint& p, int32_t index, Array<GStroke*>& outlines,
                          uint8_t& clear) = 0;
    // Takes back the last vertex; false when none is left. On true the outlines are those of the
    // remaining edges and last is the new last vertex.
    virtual bool removeLastPoint(Array<GStroke*>& /*outlines*/, TmpPoint& /*last*/) { return true; }
    virtual void finish() {}
    virtual void polygons(TmpPolyPolygon& out) = 0;
    // Fills polygons() (even-odd) into a new coverage bitmap; out is untouched when there is no
    // point.
    virtual void coverage(DocImageState* doc, Engine& engine, std::unique_ptr<FBitmap>& out);
};

// The pen's stroke interface over its tip (FormBasePen of the tree folder): single dabs along a
// stroke. Dab kind 0 is the whole tip, 1 and 2 one half of it for the turning dabs at a corner.
class FormBasePenDabs : public virtual FormBase, public FormBasePen {
  public:
    uint8_t rotating = 0;  // the tip follows the stroke's direction

    // The coverage of one tip placement at p in out; origin: out's top-left relative to p's
    // pixel. Returns the dab's bounds.
    virtual FRectF dab(DocImageState* doc, Engine& engine, const TmpPoint& p, ValueGrid& out,
                       IntPoint& origin, uint16_t& pressureUsed, int32_t pressure, int32_t counter,
                       float angle, int32_t kind) = 0;
    // The same dab as a coverage bitmap that the form owns and reuses, already placed.
    virtual FRectF dabBitmap(DocImageState* doc, Engine& engine, const TmpPoint& p, FBitmap*& out,
                             uint16_t& pressureUsed, int32_t pressure, int32_t counter, float angle,
                             int32_t kind) = 0;
    // Distance in pixels between two dabs at the pressure.
    virtual float spacing(int32_t pressure) = 0;
    // Appends the tip's on-screen outline at p.
    virtual void feedback(const TmpPoint& /*p*/, Array<GStroke*>& /*out*/, int32_t, int32_t,
                          int32_t) {}
    // The tip's radius at the pressure, when the form knows it.
    virtual bool sizeFor(float& /*radius*/, int32_t /*pressure*/) { return false; }
    virtual void setRotating(uint8_t on) { rotating = on; }
    // trunc(2 x the full-pressure radius), 1 when the radius is not known.
    virtual int32_t edgeWidth();
};

// A shape made by one click (the flood forms).
class FormBaseSingle : public virtual FormBase {
  public:
    // A new coverage bitmap for a click at p, or null.
    virtual void coverageAt(DocImageState* doc, Engine& engine, const TmpPoint& p,
                            std::unique_ptr<FBitmap>& out) = 0;
};

// Fills closed polygons (even-odd) into a new coverage bitmap that covers their bounds and is
// placed at the bounds' top-left truncated toward zero; null when bounds is not valid. The
// polygons are moved to the bitmap's origin.
std::unique_ptr<FBitmap> fillCoverage(TmpPolyPolygon& polygons, const FRectF& bounds);

}  // namespace JQ::Pinsel
