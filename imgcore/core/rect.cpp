/*
 * Clips rectangles and fits pictures into boxes, in whole pixels. fitRect carries its scale in
 * ten-thousandths through MulDiv, so the rounding there decides the final sizes. Helpers that take
 * a plain reference overwrite that rectangle; intersectRectCopy and scaleToArea return a new one.
 */
#include "imgcore/core/rect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    // The product is 64-bit so it cannot overflow, and rounding works on magnitudes so both signs
    // behave alike: -5 * 1 / 2 becomes (5 + 1) / 2 = 3, then -3.
    int64_t p = int64_t(a) * b;
    bool neg = (p < 0) != (c < 0);
    int64_t ap = p < 0 ? -p : p;
    int64_t ac = c < 0 ? -int64_t(c) : int64_t(c);
    int64_t q = (ap + ac / 2) / ac;
    return static_cast<int>(neg ? -q : q);
}

namespace {
bool empty(const RECT& r) {
    return r.width() == 0 || r.height() == 0;
}
}  // namespace

void intersectRect(RECT& r, const RECT& o) {
    if (empty(r) || empty(o)) return;
    if (r.left < o.right && r.right > o.left && r.top < o.bottom && r.bottom > o.top) {
        r = {std::max(r.left, o.left), std::max(r.top, o.top), std::min(r.right, o.right),
             std::min(r.bottom, o.bottom)};
    } else {
        r = {0, 0, 0, 0};
    }
}

RECT intersectRectCopy(const RECT& r, const RECT& o) {
    RECT c = r;
    intersectRect(c, o);
    return c;
}

void rectRelativeTo(RECT& r, const POINT& p) {
    r.left -= p.x;
    r.right -= p.x;
    r.top -= p.y;
    r.bottom -= p.y;
}

void fitRect(RECT& t, const RECT& src, bool enlarge) {
    const int tw = t.width(), th = t.height();
    int sw = src.width(), sh = src.height();
    if (sw == tw && sh == th) return;
    if (sw <= 0 || sh <= 0) return;
    if (enlarge && sw < tw && sh < th) {
        // Scaling by the shorter source side can overshoot the box; the shrink below corrects
        // that. 10 x 20 into 100 x 100 grows to 100 x 200 and ends as 50 x 100.
        int s = sw <= sh ? MulDiv(tw, 10000, sw) : MulDiv(th, 10000, sh);
        sw = MulDiv(sw, s, 10000);
        sh = MulDiv(sh, s, 10000);
    }
    int s = 10000;
    int x = t.left + (tw - sw) / 2;
    if (x < t.left || x + sw > t.right) s = MulDiv(tw, 10000, sw);
    int h = MulDiv(sh, s, 10000);
    int y = t.top + (th - h) / 2;
    // h already includes the width's scale, so the height factor multiplies s instead of replacing
    // it.
    if (h > 0 && (y < t.top || y + h > t.bottom)) s = MulDiv(s, MulDiv(th, 10000, h), 10000);
    if (s < 10000) {
        int w2 = std::max(1, MulDiv(sw, s, 10000));
        int h2 = std::max(1, MulDiv(sh, s, 10000));
        x = t.left + (tw - w2) / 2;
        y = t.top + (th - h2) / 2;
        t = {x, y, x + w2, y + h2};
    } else {
        t = {x, y, x + sw, y + h};
    }
}

RECT scaleToArea(const RECT& r, long count) {
    const long double w = r.width(), h = r.height();
    const long double n = static_cast<long double>(count);
    long w2, h2;
    if (w >= h) {
        // The longer side is derived from the rounded shorter one: 400 x 100 with count 100 gives
        // 5, then 20.
        h2 = std::max(1L, static_cast<long>(std::sqrt(n * h / w) + 0.5L));
        w2 = std::max(1L, static_cast<long>(h2 * w / h + 0.5L));
    } else {
        w2 = std::max(1L, static_cast<long>(std::sqrt(n * w / h) + 0.5L));
        h2 = std::max(1L, static_cast<long>(w2 * h / w + 0.5L));
    }
    return {0, 0, static_cast<int32_t>(w2), static_cast<int32_t>(h2)};
}
