/*
 * Maps a point by taking its fractions along the rectangle's sides, marking those fractions on the
 * quad's opposite edges and intersecting the two connecting lines. The line intersection solves
 * for t1 first and derives the point and t2 from it.
 */
#include "engine/tree/transform/quad_geometry.h"

#include <cmath>

namespace JQ {

bool intersectLines2D(FloatPoint d1, FloatPoint p1, FloatPoint d2, FloatPoint p2, FloatPoint* out,
                      float* t1, float* t2) {
    const float cross = d1.x * d2.y - d1.y * d2.x;
    if (cross == 0 || std::isnan(cross)) return false;
    // Crossing p1 + t d1 = p2 + t2 d2 with d2 removes t2 and leaves t.
    const float t = ((p1.y - p2.y) * d2.x - (p1.x - p2.x) * d2.y) / cross;
    if (out) *out = {p1.x + t * d1.x, p1.y + t * d1.y};
    if (t1) *t1 = t;
    if (t2) {
        // Divides by a component of d2 that is not 0, so vertical lines work too.
        if (d2.x != 0)
            *t2 = (t * d1.x + p1.x - p2.x) / d2.x;
        else if (d2.y != 0)
            *t2 = (t * d1.y + p1.y - p2.y) / d2.y;
        else
            *t2 = 0;
    }
    return true;
}

namespace {

FloatPoint along(FloatPoint from, FloatPoint to, float f) {
    return {from.x + f * (to.x - from.x), from.y + f * (to.y - from.y)};
}

FloatPoint direction(FloatPoint from, FloatPoint to) {
    return {to.x - from.x, to.y - from.y};
}

}  // namespace

void mapPointThroughQuad(FloatPoint& p, const FRectF& rect, const Quad& quad) {
    if (!rect.valid() || rect.x1 == rect.x0 || rect.y1 == rect.y0) return;
    const float b = (p.y - rect.y0) / (rect.y1 - rect.y0);
    const float a = (p.x - rect.x0) / (rect.x1 - rect.x0);
    const FloatPoint left = along(quad[0], quad[3], b);
    const FloatPoint right = along(quad[1], quad[2], b);
    const FloatPoint top = along(quad[0], quad[1], a);
    const FloatPoint bottom = along(quad[3], quad[2], a);
    // Parallel connecting lines leave p unchanged, because the result is written only on success.
    intersectLines2D(direction(left, right), left, direction(top, bottom), top, &p, nullptr,
                     nullptr);
}

}  // namespace JQ
