#pragma once
// The parent-link rule of multi-plane writes: the first plane written in one operation keeps its
// parent link, every further plane is cut off from the owner for the length of its write, so
// that change marks and invalidations reach the owner once per operation. The link comes back
// also when the write throws.

#include "engine/bitmap/node/fbitmap.h"

namespace JQ {

class PlaneWriteOrder {
  public:
    explicit PlaneWriteOrder(FBitmap& owner) : owner_(owner) {}

    template <typename Write>
    void write(FBitmap& plane, Write&& w) {
        if (first_) {
            first_ = false;
            w();
            return;
        }
        struct Relink {
            FBitmap& plane;
            FBitmap* parent;
            ~Relink() { plane.parent = parent; }
        } relink{plane, &owner_};
        plane.parent = nullptr;
        w();
    }

  private:
    FBitmap& owner_;
    bool first_ = true;
};

// A row span of one sample height.
inline BoundRect rowSpan(IntPoint p, int32_t length) {
    BoundRect r;
    r.set(p.x, p.y, p.x + length - 1, p.y, false);
    return r;
}

// Clips a row to 0 .. width - 1 of a bounded plane; returns the samples cut at the left, or -1
// when nothing is left. An unbounded plane keeps the row as it is.
inline int32_t clipRowToPlane(const FBitmap& plane, IntPoint& p, int32_t& length) {
    if (plane.unbounded) return length > 0 ? 0 : -1;
    int32_t cut = 0;
    if (p.x < 0) {
        cut = -p.x;
        length += p.x;
        p.x = 0;
    }
    if (static_cast<int64_t>(p.x) + length > plane.width) length = plane.width - p.x;
    return length > 0 ? cut : -1;
}

}  // namespace JQ
