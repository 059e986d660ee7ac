/*
 * Turns the outline of a form into a coverage bitmap or into on-screen feedback. For two-corner
 * shapes both paths meet in the virtual outline: coverageBetween orders the corners and goes
 * through coverage to fillCoverage, while feedback keeps the corners as given and shifts the
 * result for display. Point-list shapes supply their polygons directly and share the same fill.
 */
#include "engine/pinsel/forms/form_base.h"

#include <memory>

#include "engine/bitmap/planes/fbitmap16.h"
#include "engine/bitmap/values/pix_vec.h"
#include "engine/display/wdc/outline_shapes.h"
#include "engine/pinsel/coverage/coverage_raster.h"
#include "engine/pinsel/engine.h"
#include "engine/tree/scans/polygon_fill.h"
#include "engine/tree/transform/compact_tree.h"

namespace JQ::Pinsel {

namespace {

// Where the target layer lies in the display root's coordinates.
TmpPoint formFeedbackOffset(Engine& engine) {
    IntPoint t, d;
    if (engine.target) engine.target->absoluteOffset(t, false);
    if (engine.displayRoot) engine.displayRoot->absoluteOffset(d, false);
    // A target at (30, 20) under a display root at (10, 5) gives a shift of (20, 15).
    return {static_cast<float>(t.x - d.x), static_cast<float>(t.y - d.y)};
}

}  // namespace

std::unique_ptr<FBitmap> fillCoverage(TmpPolyPolygon& polygons, const FRectF& bounds) {
    if (!bounds.valid()) return nullptr;
    // The caller's polygons stay shifted after the call, so they must not be used as layer
    // coordinates again.
    polygons.offset({-bounds.x0, -bounds.y0});
    // The size is truncated and one is added, so a partly covered last column still fits: bounds
    // from 10.0 to 14.5 give a width of 5.
    const auto w = static_cast<int32_t>(bounds.x1 - bounds.x0) + 1;
    const auto h = static_cast<int32_t>(bounds.y1 - bounds.y0) + 1;
    std::unique_ptr<FBitmap> cover = rasterCoverage(polygons, w, h);
    cover->setOffset(TmpPoint{bounds.x0, bounds.y0}.toIntPoint(), true);
    return cover;
}

void FormBaseDrag::outlineBetween(Engine& engine, const TmpPoint& p0, const TmpPoint& p1,
                                  TmpPolyPolygon& out) {
    FRectF r;
    outline(engine, r.set(p0, p1, false), out);
}

FRectF FormBaseDrag::coverageBetween(DocImageState* doc, Engine& engine, const TmpPoint& p0,
                                     const TmpPoint& p1, std::unique_ptr<FBitmap>& out) {
    FRectF r;
    return coverage(doc, engine, r.set(p0, p1, true), out);
}

FRectF FormBaseDrag::coverage(DocImageState*, Engine& engine, const FRectF& r,
                              std::unique_ptr<FBitmap>& out) {
    TmpPolyPolygon polygons;
    outline(engine, r, polygons);
    FRectF bounds;
    polygons.bounds(bounds);
    out = fillCoverage(polygons, bounds);
    // bounds was taken before the polygons were shifted, so it is still in the target layer's
    // coordinates.
    return bounds;
}

void FormBaseDrag::appendFeedback(Engine& engine, TmpPolyPolygon& polygons, Array<GStroke*>& out) {
    polygons.offset(formFeedbackOffset(engine));
    // release hands the stroke over to the list as a raw pointer.
    out.add(std::make_unique<GStrokePolyPolygon>(polygons, 0).release());
}

void FormBaseDrag::feedback(Engine& engine, const TmpPoint& p0, const TmpPoint& p1,
                            Array<GStroke*>& out) {
    TmpPolyPolygon polygons;
    outlineBetween(engine, p0, p1, polygons);
    appendFeedback(engine, polygons, out);
}

void FormBasePolygon::coverage(DocImageState*, Engine&, std::unique_ptr<FBitmap>& out) {
    TmpPolyPolygon set;
    polygons(set);
    FRectF bounds;
    set.bounds(bounds);
    if (bounds.valid()) out = fillCoverage(set, bounds);
}

int32_t FormBasePenDabs::edgeWidth() {
    float radius = 0;
    if (!sizeFor(radius, kFullPressure)) return 1;
    // A radius of 3.7 gives 7; a known radius below 0.5 gives 0, not 1.
    return static_cast<int32_t>(2.0f * radius);
}

}  // namespace JQ::Pinsel
