#include "engine/bitmap/geometry/frect_f.h"

#include <algorithm>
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
    o.assign(other, true);
    x0 = std::min(x0, o.x0);
    x1 = std::max(x1, o.x1);
    y0 = std::min(y0, o.y0);
    y1 = std::max(y1, o.y1);
}
