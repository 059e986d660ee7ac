#include "engine/stroke/view/path_view.h"

#include <algorithm>
#include <memory>

#include "engine/bitmap/geometry/bezier_subdivide.h"
#include "engine/display/cache/path_overlay_painter.h"
#include "engine/display/wdc/wdc.h"
#include "engine/stroke/path_ops.h"

namespace JQ::FStroke {

namespace {

constexpr int32_t kPathViewGuideRoom = 300;

// The list drawShape takes, borrowing the view's outlines.
Array<GStroke*> pathViewBorrowed(const View::Objects& objects) {
    Array<GStroke*> list(static_cast<int32_t>(objects.size()), 16);
    for (const auto& o : objects) list.add(o.get());
    return list;
}

TmpPoint pathViewOrigin(IntPoint origin) {
    return {static_cast<float>(origin.x), static_cast<float>(origin.y)};
}

constexpr int32_t kOutlineBezier = 9;
constexpr int32_t kOutlineRect = 5;

bool sameHandle(const GStroke& a, const GStroke& b) {
    if (a.kind() != b.kind() || a.anchored != b.anchored || a.dx != b.dx || a.dy != b.dy)
        return false;
    const FRectF ra = a.shapeBounds(), rb = b.shapeBounds();
    if (ra.x0 != rb.x0 || ra.y0 != rb.y0 || ra.x1 != rb.x1 || ra.y1 != rb.y1) return false;
    if (a.kind() != kOutlineRect) return true;
    return static_cast<const GStrokeRect&>(a).filled == static_cast<const GStrokeRect&>(b).filled;
}

// A document view's overlay: every curve, then the handles of the selection, then the feedback
// outlines. The curves of selected segments are drawn once: the display inverts, so a second
// stroke of the same curve would take it away again.
void drawPathOverlay(View& view, WDC& dc, IntPoint origin, uint32_t colour, bool withHandles) {
    view.drawPath(dc, origin, colour);
    if (withHandles) {
        view.rebuild();
        std::vector<std::unique_ptr<GStroke>> clones;
        Array<GStroke*> list(view.guides.count, 16);
        std::vector<const GStroke*> drawn;
        for (Guide* g : view.guides) {
            if (!g->outline || g->outline->kind() == kOutlineBezier) continue;
            // An anchor shared by two selected segments has a handle from each: drawn twice
            // by inversion it would vanish.
            if (std::any_of(drawn.begin(), drawn.end(),
                            [&](const GStroke* d) { return sameHandle(*d, *g->outline); }))
                continue;
            drawn.push_back(g->outline);
            GStroke* c = clones.emplace_back(g->outline->clone()).get();
            c->copyPlacement(*g->outline);
            list.add(c);
        }
        dc.drawShape(list, pathViewOrigin(origin), static_cast<float>(view.scale), colour);
    }
    view.drawShownOutlines(dc, origin, colour);
}

FRectF pathOverlayFootprint(View& view, bool withHandles) {
    FRectF area;
    if (view.path) {
        TmpPolyPolygon chains;
        view.path->chainPolylines(chains, -1);
        // The curves lie within their control polygons.
        for (const TmpPolygon& chain : chains)
            for (const TmpPoint& p : chain) area.include(p.x, p.y);
    }
    if (withHandles) {
        view.rebuild();
        for (Guide* g : view.guides)
            if (g->outline) area.unite(g->outline->bounds());
    }
    for (const auto& o : view.committed) area.unite(o->bounds());
    return area;
}

// The chains flattened once at the view's scale, so that curves stay smooth at any zoom.
void pathOverlayAreas(View& view, TmpPolyPolygon& out) {
    if (!view.path) return;
    TmpPolyPolygon chains;
    view.path->chainPolylines(chains, -1);
    for (TmpPolygon& chain : chains) {
        chain.scale(static_cast<float>(view.scale));
        TmpPolygon flat(1);
        flattenBezierChain(chain, flat, 1.0f, 16);
        if (flat.count >= 3) out.add(flat);
    }
}

}  // namespace

void rebuildViewHandles(View& view) {
    Array<Guide*> fresh(kPathViewGuideRoom, 16);
    if (view.path) {
        view.path->rebuildGuides(view.path->guides, view.style != 0);
        for (Guide* g : view.path->guides) fresh.add(g->clone());
    }
    // The union of the changed handles' areas: merging them first would not change it.
    Array<FRectF> areas;
    unmatchedGuideBounds(view.guides, fresh, areas);
    FRectF changed;
    for (const FRectF& a : areas) changed.unite(a);
    view.rectChanged(changed);
    for (Guide* g : view.guides) delete g;
    view.guides.clear();
    view.guides.appendAll(fresh);
    view.stale = 0;
}

void installPathViews() {
    viewServices().rebuild = &rebuildViewHandles;
    pathOverlayPainter().draw = &drawPathOverlay;
    pathOverlayPainter().footprint = &pathOverlayFootprint;
    pathOverlayPainter().areas = &pathOverlayAreas;
}

}  // namespace JQ::FStroke

namespace JQ {

void FStroke::View::drawPath(WDC& dc, IntPoint origin, uint32_t colour) {
    if (!path) return;
    TmpPolyPolygon chains;
    path->chainPolylines(chains, -1);
    const auto factor = static_cast<float>(scale);
    for (TmpPolygon& chain : chains) {
        chain.scale(factor);
        chain.offset(FStroke::pathViewOrigin(origin));
        dc.drawBezier(chain, colour);
    }
}

void FStroke::View::drawHandles(WDC& dc, IntPoint origin, uint32_t colour) {
    rebuild();
    if (!handlesShown) return;
    std::vector<std::unique_ptr<GStroke>> clones;
    Array<GStroke*> list(guides.count, 16);
    for (Guide* g : guides) {
        if (!g->outline) continue;
        GStroke* c = clones.emplace_back(g->outline->clone()).get();
        c->copyPlacement(*g->outline);
        list.add(c);
    }
    dc.drawShape(list, FStroke::pathViewOrigin(origin), static_cast<float>(scale), colour);
}

void FStroke::View::drawShownOutlines(WDC& dc, IntPoint origin, uint32_t colour) {
    dc.drawShape(FStroke::pathViewBorrowed(committed), FStroke::pathViewOrigin(origin),
                 static_cast<float>(scale), colour);
}

int32_t FStroke::View::drawPendingOutlines(WDC& dc, IntPoint origin, uint32_t colour) {
    dc.drawShape(FStroke::pathViewBorrowed(pending), FStroke::pathViewOrigin(origin),
                 static_cast<float>(scale), colour);
    const auto drawn = static_cast<int32_t>(pending.size());
    pending.clear();
    return drawn;
}

}  // namespace JQ
