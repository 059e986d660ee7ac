#pragma once
// Whether (x, y) lies inside the ellipse centred at (rx, ry) with semi-axes rx and ry; the
// longer axis scales the other so one distance test serves. Squares are taken in 64 bits so
// large regions never overflow.

#include <cmath>
#include <cstdint>

inline bool insideEllipse(int32_t x, int32_t y, int32_t rx, int32_t ry) {
    int64_t dx = static_cast<int64_t>(x) - rx;
    int64_t dy = static_cast<int64_t>(y) - ry;
    int64_t radius = ry;
    if (rx > ry) {
        if (ry != 0) dy = dy * rx / ry;
        radius = rx;
    } else if (rx != 0) {
        dx = dx * ry / rx;
    }
    const auto d = static_cast<int64_t>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
    return d < radius;
}
