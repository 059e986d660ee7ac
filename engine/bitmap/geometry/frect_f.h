#pragma once
// Float rectangle with a valid bit. The corners need not be ordered; operations that need
// order take a flag or order a copy. The empty rectangle is all zero and not valid.

#include <cstdint>
#include <span>

#include "engine/bitmap/geometry/tmp_point.h"

struct FRectF {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    uint8_t flags = 0;  // bit 0: valid

    bool valid() const { return (flags & 1) != 0; }
    void setValid(bool v) { flags = static_cast<uint8_t>(v ? (flags | 1) : (flags & ~1)); }
    // Copies corners and valid bit; with normalize a valid copy is put in order.
    FRectF& assign(const FRectF& source, bool normalize);
    // Corner 0 = p0, corner 1 = p1, valid; with order the corners are put in order.
    FRectF& set(const TmpPoint& p0, const TmpPoint& p1, bool order);
    void normalize();
    // Grows to include the point (the result is in order); an invalid rectangle becomes the point.
    void include(float x, float y);
    // Grows to include another rectangle (the result is in order); an invalid other changes
    // nothing.
    void unite(const FRectF& other);
    // The smallest valid rectangle holding every point; the empty rectangle for no points.
    FRectF& boundsOf(std::span<const TmpPoint> points);
    // Moves each edge by its own amount; an invalid rectangle is left alone.
    void adjust(float dx0, float dy0, float dx1, float dy1);
    // Grows by dx, dy on every side (ordering first when asked); an invalid one is left alone.
    void inflate(float dx, float dy, bool order);
    // The corners as inclusive pixel edges: 0..9 has its centre at 5. False when invalid.
    bool center(TmpPoint& out) const;
    // Edges count as inside; false when invalid.
    bool contains(const TmpPoint& p) const;
    // Touching edges count as overlap; false when either is invalid.
    bool intersects(const FRectF& other) const;
};
