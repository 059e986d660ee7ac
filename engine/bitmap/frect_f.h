#pragma once
// Float rectangle with a valid bit.

#include <cstdint>

namespace JQ {

struct FRectF {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    uint8_t flags = 0;  // bit 0: valid

    bool valid() const { return (flags & 1) != 0; }
    void setValid(bool v) { flags = v ? (flags | 1) : (flags & ~1); }
    // Copies corners and valid bit; with normalize a valid copy is put in order.
    FRectF& assign(const FRectF& source, bool normalize);
    // Grows to include the point; an invalid rectangle becomes the point.
    void include(float x, float y);
};

}  // namespace JQ
