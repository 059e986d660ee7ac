/*
 * Approximates an ellipse by a closed polygon with points at equal angle steps. The frame form
 * appends a second, smaller ellipse to the same set, which the even-odd fill turns into a hole.
 */
#include "engine/pinsel/forms/form_oval.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace JQ::Pinsel {

void FormOval::ovalOutline(const FRectF& r, int32_t count, TmpPolyPolygon& out) {
    const float cx = (r.x0 + r.x1) * 0.5f;
    const float cy = (r.y0 + r.y1) * 0.5f;
    const float b = std::fabs(r.x1 - r.x0);
    const float h = std::fabs(r.y1 - r.y0);
    if (b == 0 && h == 0) return;
    const bool wide = b >= h;
    const float major = wide ? b : h;
    // The larger side cannot be 0 after the return above, so the division is defined even for a
    // flat rectangle.
    const float ratio = (wide ? h : b) / major;
    const float radius = major * 0.5f;
    int32_t n = count;
    // A diameter of 100 gives 320 / 4 = 80 points; 10 would give 8 and is raised to 16.
    if (n == 0) n = std::max(static_cast<int32_t>(major * 3.2f) / 4, 16);
    TmpPolygon p(1);
    const float step = 2.0f * std::numbers::pi_v<float> / static_cast<float>(n);
    for (int32_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) * step;
        float x = radius * std::sin(t);
        float y = radius * std::cos(t);
        if (wide)
            y *= ratio;
        else
            x *= ratio;
        p.add({cx - x, cy - y});
    }
    out.add(p);
}

void FormOval::outline(Engine&, const FRectF& r, TmpPolyPolygon& out) {
    ovalOutline(r, cornerCount, out);
}

void FormOvalLine::outline(Engine&, const FRectF& r, TmpPolyPolygon& out) {
    ovalOutline(r, cornerCount, out);
    const float band = 2.0f * lineWidth + 1.0f;
    // With a line width of 10 the band is 21, so both sides must exceed 20 for a hole to remain.
    if (band < std::fabs(r.x1 - r.x0) + 1.0f && band < std::fabs(r.y1 - r.y0) + 1.0f) {
        FRectF inner = r;
        // The insets assume ordered corners; on a reversed rectangle they would enlarge it.
        inner.normalize();
        inner.adjust(lineWidth, lineWidth, -lineWidth, -lineWidth);
        ovalOutline(inner, cornerCount, out);
    }
}

}  // namespace JQ::Pinsel
