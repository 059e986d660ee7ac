/*
 * Keeps views in step with the vector path they show and draws from them. A view joins its path's
 * list on construction and leaves it on destruction. A changed unit calls unitChanged, which in
 * the base class grows dirtyBounds through rectChanged; takeDirtyBounds first refreshes a stale
 * view, then hands that area out and resets it. The bitmap node's view overrides both calls to
 * pass pixel rectangles on to its node.
 */
#include "engine/bitmap/node/stroke_view.h"

#include <cmath>

namespace JQ {

namespace FStroke {

namespace {

// An empty list gives the default rectangle, which is invalid.
FRectF boundsOf(const View::Objects& objects) {
    FRectF r;
    for (const auto& o : objects) r.unite(o->bounds());
    return r;
}

// A clone keeps no tag, anchor or anchored flag of its own: the views copy them, so an anchored
// handle square stays at its point instead of the picture's corner.
std::unique_ptr<GStroke> placedClone(const GStroke& object) {
    // Owned from the start, so the copy is freed if copyPlacement throws.
    std::unique_ptr<GStroke> copy(object.clone());
    copy->copyPlacement(object);
    return copy;
}

View::Objects clonesOf(const View::Objects& objects) {
    View::Objects out;
    out.reserve(objects.size());
    for (const auto& o : objects) out.emplace_back(placedClone(*o));
    return out;
}

// The pointers are borrowed and hold only while the list keeps its objects.
std::vector<GStroke*> pointersOf(const View::Objects& objects) {
    std::vector<GStroke*> out;
    out.reserve(objects.size());
    for (const auto& o : objects) out.push_back(o.get());
    return out;
}

}  // namespace

View::View(Basis* viewed, uint8_t drawStyle) : path(viewed), style(drawStyle) {
    generation = path ? path->changeCounter : 0;
    if (path) path->addView(*this);
    // addView has already marked a view with a path; this covers a view made without one.
    setStale(1);
}

View::~View() {
    if (path) path->removeView(*this);
    for (Guide* g : guides) delete g;
}

ViewServices& viewServices() {
    static ViewServices services;
    return services;
}

void View::rebuild() {
    if (stale == 0) return;
    // An installed handler replaces all the work below, including the reset of stale.
    if (const auto handles = viewServices().rebuild) {
        handles(*this);
        return;
    }
    std::vector<GStroke*> fresh;
    if (path) path->rebuildOutlines(fresh, style);
    Objects collected;
    for (GStroke* o : fresh) collected.emplace_back(o);
    // Unites the old outlines with the new ones, so both the place they leave and the place they
    // reach are redrawn. It has to happen before outlines is replaced. The fresh objects are owned
    // by collected and deleted on return.
    FRectF area = boundsOf(outlines);
    area.unite(boundsOf(collected));
    rectChanged(area);
    outlines = clonesOf(collected);
    stale = 0;
}

void View::takeDirtyBounds(FRectF& out, FRectF* margin) {
    if (margin) *margin = FRectF{};
    // Must come before the area is read, as a rebuild may add to it.
    rebuild();
    out = dirtyBounds;
    dirtyBounds = FRectF{};
    if (out.valid() && margin) *margin = FRectF{-3.0f, -3.0f, 5.0f, 5.0f, 1};
}

void View::drawPath(ViewTarget& target, TmpPoint offset, int32_t mode) {
    if (!path) return;
    TmpPolyPolygon polygons;
    path->unitPolygons(polygons, -1);
    for (TmpPolygon& p : polygons) {
        for (TmpPoint& q : p) {
            // The offset is added after scaling and is not scaled itself: x 10, scale 2 and offset
            // 3 give 23. The polygons are local copies, so the path keeps its points.
            q.x = static_cast<float>(q.x * scale) + offset.x;
            q.y = static_cast<float>(q.y * scale) + offset.y;
        }
        target.drawPolygon(p, mode);
    }
}

void View::drawOutlines(ViewTarget& target, int32_t a, int32_t b) {
    rebuild();
    if (shown != 1) return;
    // The target gets non-const objects; drawing clones leaves the view's own copies unchanged.
    const Objects clones = clonesOf(outlines);
    target.drawOutlines(pointersOf(clones), a, scale, b);
}

void View::drawPending(ViewTarget& target, int32_t a, int32_t b) {
    target.drawOutlines(pointersOf(pending), a, scale, b);
}

int32_t View::flushCommitted(ViewTarget& target, int32_t a, int32_t b) {
    target.drawOutlines(pointersOf(committed), a, scale, b);
    const auto drawn = static_cast<int32_t>(committed.size());
    // Deletes the drawn objects, so the target must not hold on to their pointers.
    committed.clear();
    return drawn;
}

int32_t View::addObject(const GStroke& object) {
    pending.emplace_back(placedClone(object));
    committed.emplace_back(placedClone(object));
    return static_cast<int32_t>(committed.size());
}

void View::commit() {
    for (const auto& o : pending) committed.emplace_back(placedClone(*o));
    pending.clear();
}

void View::rectChanged(const FRectF& rect) {
    if (!rect.valid()) return;
    // The first rectangle replaces the invalid one instead of being united with it, which keeps
    // the default corners out of the area.
    if (!dirtyBounds.valid()) {
        dirtyBounds = rect;
        return;
    }
    FRectF ordered;
    ordered.assign(rect, true);
    dirtyBounds.unite(ordered);
}

void View::unitChanged(Unit* unit) {
    if (unit) rectChanged(unit->bounds());
}

}  // namespace FStroke

void FStroke::Basis::addView(View& view) {
    // Registering again adds no second entry but still makes the view stale.
    bool listed = false;
    for (View* v : views) listed = listed || v == &view;
    if (!listed) views.add(&view);
    view.setStale(1);
}

void FStroke::Basis::removeView(View& view) {
    for (int32_t i = 0; i < views.count; ++i) {
        if (views.data[i] == &view) {
            views.removeRange(i, 1);
            return;
        }
    }
}

BoundRect pixelRectOf(const FRectF& r) {
    BoundRect out;
    // The casts cut towards zero, so 3.9 becomes 3 and -0.5 becomes 0.
    out.set(static_cast<int32_t>(r.x0), static_cast<int32_t>(r.y0), static_cast<int32_t>(r.x1),
            static_cast<int32_t>(r.y1), false);
    out.setValid(r.valid());
    return out;
}

FBitmap::StrokeViewTmp::StrokeViewTmp(FStroke::Basis* viewed, FBitmap* owner)
    : View(viewed, 0), node(owner) {}

void FBitmap::StrokeViewTmp::rectChanged(const FRectF& rect) {
    if (node) node->broadcastToDependents(pixelRectOf(rect), true);
}

void FBitmap::StrokeViewTmp::unitChanged(FStroke::Unit* unit) {
    if (!unit || !unit->isBezier()) return;
    TmpPolyPolygon polygons;
    const FStroke::AttrString* text = unit->polygons(polygons);
    FRectF area;
    // When polygons() answers with a text, the text's bounds stand for the unit and the polygons
    // are not measured.
    if (text) {
        area = text->bounds();
    } else {
        polygons.bounds(area);
    }
    // The qualified call that follows bypasses this class's own rectChanged, which would broadcast
    // the area instead of collecting it.
    if (!area.valid()) return;
    // The changed area accumulates until syncStroke takes it.
    View::rectChanged(area);
    if (node) node->invalidate(pixelRectOf(area), true);
}

}  // namespace JQ
