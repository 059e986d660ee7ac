/*
 * Gives the outline kinds their bounds and movement, and finds which handle square lies under a
 * point. makeHandle keeps the square in screen pixels and stores its document position apart, in
 * dx and dy. findOutlineHandle brings the two together by dividing the square by the zoom, so a
 * handle keeps its size on screen however far the view is zoomed.
 */
#include "engine/display/wdc/outline_shapes.h"

namespace JQ {

FRectF GStrokeLine::shapeBounds() const {
    FRectF r;
    return r.set(from, to, false);
}

void GStrokeLine::moveBy(const TmpPoint& offset) {
    from += offset;
    to += offset;
}

void GStrokeBox::moveBy(const TmpPoint& offset) {
    if (corners.valid())
        corners.set({corners.x0 + offset.x, corners.y0 + offset.y},
                    {corners.x1 + offset.x, corners.y1 + offset.y}, false);
    else
        corners.set(offset, offset, false);
}

const FRectF& GStrokeRect::handleBox() {
    static const FRectF box = [] {
        FRectF r;
        return r.set({-3, -3}, {5, 5}, false);
    }();
    return box;
}

std::unique_ptr<GStrokeRect> GStrokeRect::makeHandle(TmpPoint at, uint8_t filled, int32_t tag) {
    auto handle = std::make_unique<GStrokeRect>(handleBox(), filled);
    handle->dx = at.x;
    handle->dy = at.y;
    handle->anchored = 1;
    handle->tag = tag;
    return handle;
}

FRectF GStrokePolygon::shapeBounds() const {
    return points.bounds();
}

void GStrokePolygon::moveBy(const TmpPoint& offset) {
    points.offset(offset);
}

FRectF GStrokePolyPolygon::shapeBounds() const {
    FRectF r;
    return polygons.bounds(r);
}

void GStrokePolyPolygon::moveBy(const TmpPoint& offset) {
    polygons.offset(offset);
}

void GStrokeString::moveBy(const TmpPoint& offset) {
    position += offset;
}

// zoom must be above zero, because the corners are divided by it.
int32_t findOutlineHandle(std::span<GStroke* const> outlines, const TmpPoint& point, float zoom) {
    for (const GStroke* outline : outlines) {
        // Copies made by clone are passed over here, since it resets their tag to -1 and clears
        // anchored.
        if (!outline || outline->tag < 0 || !outline->anchored) continue;
        const FRectF box = outline->shapeBounds();
        if (!box.valid()) continue;
        FRectF placed;
        // At zoom 2, a handle anchored at (10, 10) covers 8.5 to 12.5 both ways.
        placed.set({box.x0 / zoom + outline->dx, box.y0 / zoom + outline->dy},
                   {box.x1 / zoom + outline->dx, box.y1 / zoom + outline->dy}, false);
        if (placed.contains(point)) return outline->tag;
    }
    return -1;
}

}  // namespace JQ
