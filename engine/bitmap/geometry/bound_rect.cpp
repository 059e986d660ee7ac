/*
 * Moves, joins, intersects and scales integer rectangles whose stored corners may come in either
 * order. The tests and intersectWith work on ordered copies, so contains and overlaps leave the
 * stored corners alone. The valid bit decides whether edges count, but operator-=, width and
 * height do not look at it.
 */
#include "engine/bitmap/geometry/bound_rect.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

BoundRect ordered(const BoundRect& r) {
    BoundRect o = r;
    if (o.left > o.right) std::swap(o.left, o.right);
    if (o.top > o.bottom) std::swap(o.top, o.bottom);
    return o;
}

int32_t floorDiv(int32_t a, int32_t b) {
    const int32_t q = a / b;
    // C++ division truncates toward zero, so an inexact quotient of mixed signs is one too high:
    // -65 / 64 gives -1 and becomes -2, while 65 / 64 stays 1.
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

}  // namespace

void BoundRect::set(int32_t l, int32_t t, int32_t r, int32_t b, bool normalizeEdges) {
    left = l;
    top = t;
    right = r;
    bottom = b;
    flags |= kValid;
    if (normalizeEdges) normalize();
}

void BoundRect::assign(const BoundRect& other, bool normalizeEdges) {
    left = other.left;
    top = other.top;
    right = other.right;
    bottom = other.bottom;
    setValid(other.valid());
    if (normalizeEdges) normalize();
}

BoundRect& BoundRect::unite(const BoundRect& other) {
    if (!other.valid()) return *this;
    // An invalid rectangle's edges may hold leftovers, so they must not enter the min and max
    // below.
    if (!valid()) {
        assign(other, false);
        return *this;
    }
    BoundRect o;
    o.assign(other, true);
    left = std::min(left, o.left);
    top = std::min(top, o.top);
    right = std::max(right, o.right);
    bottom = std::max(bottom, o.bottom);
    return *this;
}

void BoundRect::normalize() {
    if (!valid()) return;
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
}

void BoundRect::offset(IntPoint p) {
    if (valid()) {
        left += p.x;
        right += p.x;
        top += p.y;
        bottom += p.y;
    } else {
        *this = BoundRect(p);
    }
}

BoundRect& BoundRect::offsetCopy(BoundRect& out, IntPoint p) const {
    out = *this;
    out.offset(p);
    return out;
}

BoundRect& BoundRect::operator-=(IntPoint p) {
    left -= p.x;
    right -= p.x;
    top -= p.y;
    bottom -= p.y;
    return *this;
}

BoundRect BoundRect::operator-(IntPoint p) const {
    BoundRect r = *this;
    r -= p;
    return r;
}

bool BoundRect::contains(IntPoint p) const {
    if (!valid()) return false;
    const BoundRect o = ordered(*this);
    return p.x >= o.left && p.x <= o.right && p.y >= o.top && p.y <= o.bottom;
}

bool BoundRect::overlaps(const BoundRect& other) const {
    if (!valid() || !other.valid()) return false;
    const BoundRect a = ordered(*this);
    const BoundRect b = ordered(other);
    // Corners are inclusive, so sharing one column is enough: 0..63 meets 63..100 but not 64..100.
    return b.right >= a.left && a.right >= b.left && b.bottom >= a.top && a.bottom >= b.top;
}

bool BoundRect::intersectWith(const BoundRect& other) {
    if (!overlaps(other)) {
        // Only the valid bit changes on failure; the old edges stay stored.
        setValid(false);
        return false;
    }
    // Both operands are copied before any edge is written, so the result comes out ordered even
    // from reversed corners.
    const BoundRect a = ordered(*this);
    const BoundRect b = ordered(other);
    left = std::max(a.left, b.left);
    right = std::min(a.right, b.right);
    top = std::max(a.top, b.top);
    bottom = std::min(a.bottom, b.bottom);
    return true;
}

// The values are added as signed amounts, so growing outward takes negative dl and dt with
// positive dr and db.
void BoundRect::grow(int32_t dl, int32_t dt, int32_t dr, int32_t db) {
    if (!valid()) return;
    left += dl;
    top += dt;
    right += dr;
    bottom += db;
}

void BoundRect::divFloor(int32_t sx, int32_t sy) {
    if (!valid()) return;
    left = floorDiv(left, sx);
    right = floorDiv(right, sx);
    top = floorDiv(top, sy);
    bottom = floorDiv(bottom, sy);
}

int32_t BoundRect::width() const {
    // The difference is taken in 64 bits so that far-apart edges cannot overflow it; 1 is added
    // for the inclusive corner. Left 10 and right 3 give 7 + 1 = 8.
    return static_cast<int32_t>(std::llabs(int64_t(right) - left) + 1);
}
int32_t BoundRect::height() const {
    return static_cast<int32_t>(std::llabs(int64_t(bottom) - top) + 1);
}

bool operator==(const BoundRect& a, const BoundRect& b) {
    // Two invalid rectangles are equal whatever their edges hold.
    if (!a.valid() || !b.valid()) return a.valid() == b.valid();
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
