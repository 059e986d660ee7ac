// Point access of the single-plane bitmaps: one sample, four neighbours, one colour.

#include "engine/bitmap/planes/plane_nbit.h"
#include "engine/bitmap/planes/plane_tile_ops.h"

namespace JQ {

using namespace plane_ops;

// Answers from the super-tile if it is uniform. Otherwise locate picks the tile and reduces q to a
// position inside it: (300, 70) lies in super-tile column 1 at (44, 70), which is tile 4 at (44,
// 6).
template <class Tile, int N>
uint16_t FBitmapNBit<Tile, N>::getPixel(IntPoint p) {
    Super& s = superAt(p.x, p.y);
    if (s.isUniform()) return s.value();
    IntPoint q{p.x & 255, p.y & 255};
    const int i = s.locate(q);
    s.unpackTile(i);
    return get(s.tiles[i], q.x, q.y);
}

template <class Tile, int N>
void FBitmapNBit<Tile, N>::setPixel(IntPoint p, uint16_t value, bool /*flag*/) {
    // Quantized first, so that the comparisons below recognise a write that changes nothing.
    const uint16_t v = quantize(value);
    Super& s = superAt(p.x, p.y);
    if (s.isUniform()) {
        if (s.value() == v) return;
        s.expand();
    }
    IntPoint q{p.x & 255, p.y & 255};
    const int i = s.locate(q);
    s.unpackTile(i);
    Tile& t = s.tiles[i];
    // The single-valued tile already reads as v here, so it gets no sample memory.
    if (!hasMemory(t) && t.value == v) {
        s.flags |= SuperTileBase::kChanged;
        return;
    }
    // Must precede put: the tile may have no samples yet, or share its block with another plane.
    prepare(t);
    put(t, q.x, q.y, v);
    setDirty(t);
    s.flags |= SuperTileBase::kChanged;
}

template <class Tile, int N>
void FBitmapNBit<Tile, N>::get2x2(IntPoint p, uint16_t out[4]) {
    Super& s = superAt(p.x, p.y);
    if (s.isUniform()) {
        // All four neighbours are equal in a uniform area, so no tile is needed.
        out[0] = out[1] = out[2] = out[3] = s.value();
        return;
    }
    IntPoint q{p.x & 255, p.y & 255};
    const int i = s.locate(q);
    s.unpackTile(i);
    const Tile& t = s.tiles[i];
    // The block must lie inside the tile; an edge column or row repeats its own sample.
    const int x1 = q.x < 63 ? q.x + 1 : q.x, y1 = q.y < 63 ? q.y + 1 : q.y;
    out[0] = get(t, q.x, q.y);
    out[1] = get(t, x1, q.y);
    out[2] = get(t, q.x, y1);
    out[3] = get(t, x1, y1);
}

template <class Tile, int N>
void FBitmapNBit<Tile, N>::getColor(IntPoint p, PixVec& out) {
    out.clear();
    out.add(getPixel(p));
}

// Uses just the first entry; an empty colour writes nothing.
template <class Tile, int N>
void FBitmapNBit<Tile, N>::setColor(IntPoint p, const PixVec& colour, bool flag) {
    if (colour.size() == 0) return;
    setPixel(p, colour.get(0), flag);
}

template class FBitmapNBit<PixBlk16, 16>;
template class FBitmapNBit<PixBlk8, 8>;
template class FBitmapNBit<PixBlk1, 1>;

}  // namespace JQ
