/*
 * Keeps float bounds that can be built from points, grown, joined and tested. The growing
 * operations put the stored corners in order first, while contains and intersects order copies and
 * leave their operands as they were. An invalid rectangle becomes the first point or valid
 * rectangle it takes in, and fails the tests.
 */
#include "engine/bitmap/geometry/frect_f.h"

#include <algorithm>
#include <cmath>
#include <utility>

FRectF& FRectF::assign(const FRectF& source, bool normalizeCopy) {
    x0 = source.x0;
    y0 = source.y0;
    x1 = source.x1;
    y1 = source.y1;
    setValid(source.valid());
    if (normalizeCopy) normalize();
    return *this;
}

void FRectF::normalize() {
    if (!valid()) return;
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
}

void FRectF::include(float x, float y) {
    if (!valid()) {
        x0 = x1 = x;
        y0 = y1 = y;
        setValid(true);
        return;
    }
    normalize();  // stored corners may be reversed
    x0 = std::min(x0, x);
    x1 = std::max(x1, x);
    y0 = std::min(y0, y);
    y1 = std::max(y1, y);
}

void FRectF::unite(const FRectF& other) {
    if (!other.valid()) return;
    if (!valid()) {
        assign(other, true);
        return;
    }
    normalize();
    FRectF o;
    // Ordering a copy lets each min and max compare matching corners without changing other.
    o.assign(other, true);
    x0 = std::min(x0, o.x0);
    x1 = std::max(x1, o.x1);
    y0 = std::min(y0, o.y0);
    y1 = std::max(y1, o.y1);
}

FRectF& FRectF::set(const TmpPoint& p0, const TmpPoint& p1, bool order) {
    x0 = p0.x;
    y0 = p0.y;
    x1 = p1.x;
    y1 = p1.y;
    setValid(true);
    if (order) normalize();
    return *this;
}

FRectF& FRectF::boundsOf(std::span<const TmpPoint> points) {
    *this = FRectF();
    // The reset above has cleared the valid bit, so an empty list gives an invalid rectangle.
    if (points.empty()) return *this;
    x0 = x1 = points[0].x;
    y0 = y1 = points[0].y;
    setValid(true);
    for (const TmpPoint& p : points.subspan(1)) {
        if (p.x < x0) x0 = p.x;
        if (p.x > x1) x1 = p.x;
        if (p.y < y0) y0 = p.y;
        if (p.y > y1) y1 = p.y;
    }
    return *this;
}

void FRectF::adjust(float dx0, float dy0, float dx1, float dy1) {
    if (!valid()) return;
    x0 += dx0;
    y0 += dy0;
    x1 += dx1;
    y1 += dy1;
}

void FRectF::inflate(float dx, float dy, bool order) {
    if (!valid()) return;
    if (order) normalize();
    // Moves outward only when the corners are ordered: without order, x0 = 10 and x1 = 4 with dx =
    // 1 become 9 and 5.
    x0 -= dx;
    x1 += dx;
    y0 -= dy;
    y1 += dy;
}

bool FRectF::center(TmpPoint& out) const {
    if (!valid()) return false;
    // The extent counts both end positions, as with inclusive pixels, so 2 and 5 give 2 + (3 + 1)
    // / 2 = 4, half a unit past the plain mean.
    out.x = std::min(x0, x1) + (std::fabs(x1 - x0) + 1) / 2;
    out.y = std::min(y0, y1) + (std::fabs(y1 - y0) + 1) / 2;
    return true;
}

bool FRectF::contains(const TmpPoint& p) const {
    if (!valid()) return false;
    FRectF o;
    o.assign(*this, true);
    return o.x0 <= p.x && p.x <= o.x1 && o.y0 <= p.y && p.y <= o.y1;
}

bool FRectF::intersects(const FRectF& other) const {
    if (!valid() || !other.valid()) return false;
    FRectF a, b;
    a.assign(*this, true);
    b.assign(other, true);
    // The comparisons are inclusive, so rectangles that share just an edge or corner intersect.
    return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
}
