// Row writes, fills and reads of the single-plane bitmaps. Rows lie inside the plane (callers
// clip). Written tiles are compacted at once, so a row that evens out a tile leaves it
// single-valued.

#include "engine/bitmap/planes/plane_nbit.h"
#include "engine/bitmap/planes/plane_tile_ops.h"
#include "engine/bitmap/planes/plane_walk.h"
#include "engine/bitmap/runtime/bulk_copy.h"

namespace JQ {

using namespace plane_ops;
using plane_walk::Span;
using plane_walk::split;
using plane_walk::tileIndex;

// Cuts the row at super-tile borders and then at tile borders, so each inner span lies in one
// tile. Positions stay absolute, and subtracting p.x gives the place in the source: 10 samples at
// x = 250 put 6 in the first super-tile and 4 in the next, read from values + 6.
template <class Tile, int N>
void FBitmapNBit<Tile, N>::putRow(IntPoint p, int32_t length, uint16_t* const* rows,
                                  bool /*flag*/) {
    if (length <= 0 || !rows || !rows[0]) return;
    const uint16_t* values = rows[0];
    const int y = p.y & 63;
    split(p.x, length, 256, [&](Span sc) {
        Super& s = superAt(sc.pos, p.y);
        s.expand();
        s.touch();
        split(sc.pos, sc.n, 64, [&](Span tc) {
            const int i = tileIndex(tc.pos, p.y);
            // Must come before the write: a packed tile shows uniform 0 in memory, and a later
            // unpack would put the old samples over the new ones.
            s.unpackTile(i);
            Tile& t = s.tiles[i];
            prepare(t);
            putSpan(t, tc.pos & 63, y, tc.n, values + (tc.pos - p.x));
            setDirty(t);
            TileTraits<Tile>::compact(t);
        });
        s.flags |= SuperTileBase::kChanged;
    });
}

template <class Tile, int N>
void FBitmapNBit<Tile, N>::fillRow(IntPoint p, int32_t length, const PixVec& colour,
                                   bool /*flag*/) {
    if (length <= 0) return;
    const uint16_t v = quantize(colour.size() > 0 ? colour.get(0) : 0);
    const int y = p.y & 63;
    split(p.x, length, 256, [&](Span sc) {
        Super& s = superAt(sc.pos, p.y);
        // Ends only this span's lambda; the row goes on with the next super-tile. Expanding here
        // would create 16 tiles for no change.
        if (s.isUniform() && s.value() == v) return;
        s.expand();
        s.touch();
        split(sc.pos, sc.n, 64, [&](Span tc) {
            const int i = tileIndex(tc.pos, p.y);
            s.unpackTile(i);
            Tile& t = s.tiles[i];
            // Valid only after unpackTile, since a packed tile would pass for value 0 here.
            if (!hasMemory(t) && t.value == v) return;
            prepare(t);
            plane_ops::fillSpan(t, tc.pos & 63, y, tc.n, v);
            setDirty(t);
            TileTraits<Tile>::compact(t);
        });
        s.flags |= SuperTileBase::kChanged;
    });
}

template <class Tile, int N>
void FBitmapNBit<Tile, N>::getRow(IntPoint p, int32_t length, uint16_t* const* rows) {
    if (length <= 0 || !rows || !rows[0]) return;
    uint16_t* out = rows[0];
    const int y = p.y & 63;
    split(p.x, length, 256, [&](Span sc) {
        Super& s = superAt(sc.pos, p.y);
        if (s.isUniform()) {
            fillWords(out + (sc.pos - p.x), s.value(), sc.n);
            return;
        }
        s.touch();
        split(sc.pos, sc.n, 64, [&](Span tc) {
            const int i = tileIndex(tc.pos, p.y);
            // Reading moves a packed tile back into memory and frees its record, so getRow changes
            // how the plane is stored, though not its samples.
            s.unpackTile(i);
            getSpan(s.tiles[i], tc.pos & 63, y, tc.n, out + (tc.pos - p.x));
        });
    });
}

template class FBitmapNBit<PixBlk16, 16>;
template class FBitmapNBit<PixBlk8, 8>;
template class FBitmapNBit<PixBlk1, 1>;

}  // namespace JQ
