// The vector paths over a document view: drawn over each blitted band, and redrawn where they
// changed (a path edited, moved or undone, a rubber band that follows the pointer, a path shown
// or hidden, the handles of the path being edited).
#include <cmath>

#include "engine/display/cache/cache_view.h"
#include "engine/display/cache/path_overlay_painter.h"

namespace JQ {

namespace {

constexpr uint32_t kOverlayColour = 0xFFFFFF;
// Screen pixels around a changed area: handle squares, which keep their size at every zoom,
// and the width of the outline itself.
constexpr float kHandleRoom = 8.0f;

}  // namespace

void CacheView::drawPathOverlays(WDC& dc, IntPoint origin) {
    const auto draw = pathOverlayPainter().draw;
    if (!draw) return;
    for (auto& o : pathOverlays)
        if (o->shown) draw(*o, dc, origin, kOverlayColour, o->state != 0);
    if (strokeOverlay && strokeOverlay->shown)
        draw(*strokeOverlay, dc, origin, kOverlayColour, strokeOverlay->state != 0);
}

void CacheView::pathAreas(std::vector<TmpPolyPolygon>& out) {
    const auto areas = pathOverlayPainter().areas;
    if (!fillPathOverlays || !areas) return;
    const auto add = [&](FStroke::View& view) {
        if (!view.shown || !view.path) return;
        TmpPolyPolygon polygons;
        areas(view, polygons);
        if (polygons.count > 0) out.push_back(std::move(polygons));
    };
    for (auto& o : pathOverlays) add(*o);
    if (strokeOverlay) add(*strokeOverlay);
}

void CacheView::takePathOverlayChanges() {
    for (auto& o : pathOverlays) retrace(*o, o->trace, o->state != 0);
    if (strokeOverlay) retrace(*strokeOverlay, strokeOverlay->trace, strokeOverlay->state != 0);
}

void CacheView::retrace(FStroke::View& overlay, OverlayTrace& trace, bool handles) {
    const bool stale = overlay.stale != 0;
    FRectF changed;
    // A view whose path is gone (its layer deleted) only has its trace to take away: its owner
    // may be gone too, so it is told nothing.
    if (overlay.path) overlay.takeDirtyBounds(changed, nullptr);
    // Outlines just shown or just taken away: the redraw below puts the screen right for both.
    for (const auto& o : overlay.pending) changed.unite(o->bounds());
    const bool outlines = !overlay.pending.empty();
    overlay.pending.clear();
    const bool shown = overlay.shown != 0;
    const bool gone = !overlay.path && trace.area.valid();
    if (!stale && !gone && !changed.valid() && !outlines && handles == trace.handles &&
        shown == trace.shown)
        return;
    const auto footprint = pathOverlayPainter().footprint;
    const FRectF now = shown && overlay.path && footprint ? footprint(overlay, handles) : FRectF{};
    FRectF area = trace.area;
    area.unite(now);
    area.unite(changed);
    trace = {now, handles, shown};
    if (!area.valid()) return;
    const auto z = float(zoomValue);
    BoundRect pixels;
    pixels.set(int32_t(std::floor(area.x0 * z - kHandleRoom)),
               int32_t(std::floor(area.y0 * z - kHandleRoom)),
               int32_t(std::ceil(area.x1 * z + kHandleRoom)),
               int32_t(std::ceil(area.y1 * z + kHandleRoom)), false);
    markDirty(pixels);
}

}  // namespace JQ
