#pragma once
// Integer rectangle with inclusive corners and a valid bit. The corners need not be ordered;
// operations that compare order their own copies. An invalid rectangle is empty whatever its
// edges hold.

#include <cstdint>

struct IntPoint {
    int32_t x = 0;
    int32_t y = 0;
};

struct BoundRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;   // inclusive
    int32_t bottom = 0;  // inclusive
    uint8_t flags = 0;   // bit 0: valid

    static constexpr uint8_t kValid = 1;

    BoundRect() = default;
    explicit BoundRect(IntPoint p) : left(p.x), top(p.y), right(p.x), bottom(p.y), flags(kValid) {}

    bool valid() const { return (flags & kValid) != 0; }
    void setValid(bool v) { flags = v ? (flags | kValid) : (flags & ~kValid); }

    void set(int32_t l, int32_t t, int32_t r, int32_t b, bool normalizeEdges);
    // Copies edges and valid bit; with normalize a valid copy is put in order.
    void assign(const BoundRect& other, bool normalizeEdges);
    void normalize();
    // Valid: moves by p. Invalid: becomes the valid one-point rectangle at p.
    void offset(IntPoint p);
    // out = this moved by p when valid, else the one-point rectangle at p; out is valid.
    BoundRect& offsetCopy(BoundRect& out, IntPoint p) const;
    // Moves by -p whatever the valid bit.
    BoundRect& operator-=(IntPoint p);
    BoundRect operator-(IntPoint p) const;
    bool contains(IntPoint p) const;
    bool overlaps(const BoundRect& other) const;
    // Intersection in place; false (and invalid) when either is invalid or they do not meet.
    bool intersectWith(const BoundRect& other);
    // Grows to include other (its corners ordered on a copy; this one's are not reordered). An
    // invalid other changes nothing; an invalid this becomes a copy of other as it stands.
    BoundRect& unite(const BoundRect& other);
    // Adds the four values to the edges of a valid rectangle; an invalid one is unchanged.
    void grow(int32_t dl, int32_t dt, int32_t dr, int32_t db);
    // Divides the edges rounding toward minus infinity (pixel to tile rectangles) when valid.
    void divFloor(int32_t sx, int32_t sy);
    int32_t width() const;
    int32_t height() const;

    friend bool operator==(const BoundRect& a, const BoundRect& b);
};
