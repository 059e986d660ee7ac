/*
 * Copies a float rectangle or grows it point by point, bit 0 of flags deciding whether its corners
 * count.
 */
#include "engine/bitmap/frect_f.h"

#include <utility>

namespace JQ {

FRectF& FRectF::assign(const FRectF& source, bool normalize) {
    x0 = source.x0;
    y0 = source.y0;
    x1 = source.x1;
    y1 = source.y1;
    // Replaces bit 0 alone; this rectangle's other flag bits stay.
    flags = static_cast<uint8_t>((flags & ~1) | (source.flags & 1));
    if (normalize && valid()) {
        if (x0 > x1) std::swap(x0, x1);
        if (y0 > y1) std::swap(y0, y1);
    }
    return *this;
}

void FRectF::include(float x, float y) {
    if (!valid()) {
        x0 = x1 = x;
        y0 = y1 = y;
        setValid(true);
        return;
    }
    // Relies on x0 <= x1 and y0 <= y1.
    if (x < x0) x0 = x;
    if (x > x1) x1 = x;
    if (y < y0) y0 = y;
    if (y > y1) y1 = y;
}

}  // namespace JQ
