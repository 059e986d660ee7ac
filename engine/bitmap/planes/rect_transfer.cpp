// Rectangle reads and writes of the single-plane bitmaps through value grids. Rectangles lie
// inside the plane (callers clip); uniform super-tiles and single-valued grids avoid touching
// samples.

#include "engine/bitmap/planes/plane_nbit.h"
#include "engine/bitmap/planes/plane_tile_ops.h"
#include "engine/bitmap/planes/plane_walk.h"
#include "engine/bitmap/runtime/bulk_copy.h"
#include "engine/bitmap/tiles/value_grid.h"

namespace JQ {

using plane_walk::Span;
using plane_walk::splitRect;
using plane_walk::tileIndex;

namespace {

// Without cells, value stands for the whole grid, so the old cells have to go.
void makeSingleValued(ValueGrid& g, uint16_t v) {
    g.freeValues();
    g.value = v;
}

void fillCells(ValueGrid& g, int32_t gx, int32_t gy, int32_t w, int32_t h, uint16_t v) {
    // A grid that already stands for v as a whole needs no cells; this keeps reads of uniform
    // areas free of allocation.
    if (!g.values && g.value == v) return;
    uint16_t* cells = g.ensure();
    for (int32_t j = 0; j < h; ++j)
        fillWords(cells + static_cast<int64_t>(gy + j) * g.width + gx, v, w);
}

}  // namespace

template <class Tile, int N>
void FBitmapNBit<Tile, N>::readRectRaw(IntPoint src, IntPoint dst, int32_t w, int32_t h,
                                       ValueGrid& grid) {
    if (w <= 0 || h <= 0) return;
    syncStroke();
    if (src.x + 63 < 0 || src.x >= width || src.y + 63 < 0 || src.y >= height) {
        makeSingleValued(grid, 0);
    } else {
        // Presets the grid without ending the read: the walk below still covers the rectangle, but
        // uniform parts of the same value then return early from fillCells. A mixed answer leaves
        // the grid as it was.
        const uint16_t tv = tileValue(src);
        if (tv == 0 || tv == 0xFFFF) makeSingleValued(grid, tv);
    }
    // Splits at super-tile borders: x = 200 with w = 100 gives 200 to 255 and 256 to 299. With
    // dst.x = 0 the second part lands at grid column 56.
    splitRect(src.x, src.y, w, h, 256, [&](Span rows, Span cols) {
        Super& s = superAt(cols.pos, rows.pos);
        const int32_t gx = dst.x + cols.pos - src.x, gy = dst.y + rows.pos - src.y;
        if (s.isUniform()) {
            fillCells(grid, gx, gy, cols.n, rows.n, s.value());
            return;
        }
        s.touch();
        splitRect(cols.pos, rows.pos, cols.n, rows.n, 64, [&](Span ty, Span tx) {
            const int i = tileIndex(tx.pos, ty.pos);
            // Needed before readRect, since a packed tile has no samples to read.
            s.unpackTile(i);
            s.tiles[i].readRect(tx.pos & 63, ty.pos & 63, dst.x + tx.pos - src.x,
                                dst.y + ty.pos - src.y, tx.n, ty.n, grid);
        });
    });
}

// Leaves exactly one grid in the list, even when the rectangle is empty.
template <class Tile, int N>
void FBitmapNBit<Tile, N>::readRectColor(IntPoint src, IntPoint dst, int32_t w, int32_t h,
                                         ValueGridList& grids) {
    grids.clear();
    ValueGrid& g = grids.appendNew(0);
    readRectRaw(src, dst, w, h, g);
}

template <class Tile, int N>
void FBitmapNBit<Tile, N>::writeRectRaw(IntPoint src, IntPoint dst, int32_t w, int32_t h,
                                        const ValueGrid& grid, bool /*flag*/) {
    if (w <= 0 || h <= 0) return;
    splitRect(dst.x, dst.y, w, h, 256, [&](Span rows, Span cols) {
        Super& s = superAt(cols.pos, rows.pos);
        if (s.isUniform()) {
            // The grid value is quantized because the area holds the stored form: in an 8-bit
            // plane 0x1234 matches a stored 0x1212, and the area stays uniform.
            if (!grid.values && quantize(grid.value) == s.value()) return;
            s.expand();
        }
        s.touch();
        splitRect(cols.pos, rows.pos, cols.n, rows.n, 64, [&](Span ty, Span tx) {
            const int i = tileIndex(tx.pos, ty.pos);
            // Unpacked first, because the rectangle may cover just part of the tile and the
            // remaining samples must survive.
            s.unpackTile(i);
            Tile& t = s.tiles[i];
            t.writeRect(src.x + tx.pos - dst.x, src.y + ty.pos - dst.y, tx.pos & 63, ty.pos & 63,
                        tx.n, ty.n, grid);
            // Marked for compaction: a rectangle may leave the tile single-valued.
            if (plane_ops::hasMemory(t)) plane_ops::setDirty(t);
        });
        // Lets compact look at this area again; areas skipped above as unchanged are not marked.
        s.flags |= SuperTileBase::kChanged;
    });
}

// A single plane takes just the first grid; an empty list writes nothing.
template <class Tile, int N>
void FBitmapNBit<Tile, N>::writeRectColor(IntPoint src, IntPoint dst, int32_t w, int32_t h,
                                          const ValueGridList& grids, bool flag) {
    if (grids.count() == 0) return;
    writeRectRaw(src, dst, w, h, grids.at(0), flag);
}

template class FBitmapNBit<PixBlk16, 16>;
template class FBitmapNBit<PixBlk8, 8>;
template class FBitmapNBit<PixBlk1, 1>;

}  // namespace JQ
