#pragma once
// A point of the path and tool code in float document coordinates. A plain value.

#include <cmath>
#include <cstdint>

#include "engine/bitmap/geometry/bound_rect.h"

struct TmpPoint {
    float x = 0;
    float y = 0;

    float length() const { return std::sqrt(x * x + y * y); }
    // The direction of the point; (0, 0) for the zero vector.
    TmpPoint unit() const {
        const float l = length();
        return l != 0 ? TmpPoint{x / l, y / l} : TmpPoint{};
    }
    TmpPoint operator+(const TmpPoint& p) const { return {x + p.x, y + p.y}; }
    TmpPoint operator-(const TmpPoint& p) const { return {x - p.x, y - p.y}; }
    TmpPoint operator*(float f) const { return {x * f, y * f}; }
    TmpPoint operator/(float f) const { return {x / f, y / f}; }
    TmpPoint& operator+=(const TmpPoint& p) {
        x += p.x;
        y += p.y;
        return *this;
    }
    TmpPoint negated() const { return {-x, -y}; }
    bool operator==(const TmpPoint& p) const { return x == p.x && y == p.y; }
    // Each coordinate truncated toward zero (never rounded); values beyond the int range, and
    // NaN, are clamped so that the conversion stays defined.
    IntPoint toIntPoint() const { return {truncatedCoordinate(x), truncatedCoordinate(y)}; }

    static int32_t truncatedCoordinate(float v) {
        if (!(v > -2147483648.0f)) return v != v ? 0 : INT32_MIN;
        if (v >= 2147483648.0f) return INT32_MAX;
        return static_cast<int32_t>(v);
    }
};
