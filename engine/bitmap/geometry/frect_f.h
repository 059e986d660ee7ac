#pragma once
// Float rectangle with a valid bit. The corners need not be ordered; operations that need
// order take a flag or order a copy.

#include <cstdint>

struct FRectF {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    uint8_t flags = 0;  // bit 0: valid

    bool valid() const { return (flags & 1) != 0; }
    void setValid(bool v) { flags = static_cast<uint8_t>(v ? (flags | 1) : (flags & ~1)); }
    // Copies corners and valid bit; with normalize a valid copy is put in order.
    FRectF& assign(const FRectF& source, bool normalize);
    void normalize();
    // Grows to include the point (the result is in order); an invalid rectangle becomes the point.
    void include(float x, float y);
    // Grows to include another rectangle (the result is in order); an invalid other changes
    // nothing.
    void unite(const FRectF& other);
};
