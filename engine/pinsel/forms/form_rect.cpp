/*
 * Builds closed rectangle polygons with square or rounded corners. A drag reaches feedback, which
 * orders the two points into a rectangle, asks the virtual outline for polygons and hands them to
 * appendFeedback, so the frame form gets its preview along the same path. rectOutline holds the
 * geometry for both forms and keeps no state.
 */
#include "engine/pinsel/forms/form_rect.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace JQ::Pinsel {

void appendArc(Array<TmpPoint>& points, const TmpPoint& centre, float radius, float start) {
    // About one point per pixel of circumference: radius 10 gives n = 64, so the quarter gets 16
    // points.
    const auto n = static_cast<int32_t>(2.0f * radius * 3.2f);
    if (n / 4 < 1) return;
    const float step = 2.0f * std::numbers::pi_v<float> / static_cast<float>(n);
    for (int32_t i = 0; i < n / 4; ++i) {
        const float t = static_cast<float>(i) * step + start;
        points.add({centre.x - radius * std::sin(t), centre.y - radius * std::cos(t)});
    }
}

void FormRect::rectOutline(const FRectF& r, float radius, TmpPolyPolygon& out) {
    FRectF o = r;
    o.normalize();
    const float half =
        std::min((std::fabs(o.x1 - o.x0) + 1.0f) * 0.5f, (std::fabs(o.y1 - o.y0) + 1.0f) * 0.5f);
    const float e = std::min(radius, half);
    TmpPolygon p(1);
    if (e >= 1.0f) {
        // From the left end of the top edge down the left side, along the bottom, up the right.
        constexpr float kPi = std::numbers::pi_v<float>;
        appendArc(p, {o.x0 + e, o.y0 + e}, e, 0.0f);
        // appendArc stops short of its end angle, so the exact end of each quarter is added by
        // hand before the next arc starts.
        p.add({o.x0, o.y0 + e});
        appendArc(p, {o.x0 + e, o.y1 - e}, e, kPi / 2.0f);
        p.add({o.x0 + e, o.y1});
        appendArc(p, {o.x1 - e, o.y1 - e}, e, kPi);
        p.add({o.x1, o.y1 - e});
        appendArc(p, {o.x1 - e, o.y0 + e}, e, 3.0f * kPi / 2.0f);
        p.add({o.x1 - e, o.y0});
    } else {
        p.add({o.x0, o.y0});
        p.add({o.x1, o.y0});
        p.add({o.x1, o.y1});
        p.add({o.x0, o.y1});
    }
    out.add(p);
}

void FormRect::outline(Engine&, const FRectF& r, TmpPolyPolygon& out) {
    rectOutline(r, cornerRadius, out);
}

void FormRect::feedback(Engine& engine, const TmpPoint& p0, const TmpPoint& p1,
                        Array<GStroke*>& out) {
    FRectF r;
    r.set(p0, p1, true);
    if (p0.x != p1.x || p0.y != p1.y) {
        // Keeps the outline inside the last pixel row and column it covers.
        r.x1 -= 0.0001f;
        r.y1 -= 0.0001f;
    }
    TmpPolyPolygon polygons;
    outline(engine, r, polygons);
    appendFeedback(engine, polygons, out);
}

void FormRectLine::outline(Engine&, const FRectF& r, TmpPolyPolygon& out) {
    rectOutline(r, cornerRadius, out);
    // Ordered before shrinking, because adding the width to swapped corners would enlarge the
    // rectangle.
    FRectF inner = r;
    inner.normalize();
    inner.adjust(lineWidth, lineWidth, -lineWidth, -lineWidth);
    // A side of 15 with a line width of 10 leaves 10 > 5, so no inner polygon is added and the
    // form fills solid.
    if (inner.x0 < inner.x1 && inner.y0 < inner.y1)
        rectOutline(inner, std::max(0.0f, cornerRadius - lineWidth), out);
}

}  // namespace JQ::Pinsel
