#pragma once
// Walks a rectangle or row of a plane super-tile by super-tile and, inside one, tile by tile:
// each step covers what is left of the area within the current super-tile (or tile).

#include <algorithm>
#include <cstdint>

namespace JQ::plane_walk {

// One step of a walk: the area's part inside one cell of `cell` samples.
struct Span {
    int32_t pos;  // first sample (plane coordinates)
    int32_t n;    // samples in this step
};

// Calls f(Span) for the parts of [start, start + length) split at multiples of cell.
template <class F>
void split(int32_t start, int32_t length, int32_t cell, F&& f) {
    int32_t pos = start;
    const int32_t end = start + length;
    while (pos < end) {
        const int32_t n = std::min(end - pos, cell - (pos % cell));
        f(Span{pos, n});
        pos += n;
    }
}

// Calls f(rows, cols) for the parts of the rectangle at (x, y), w x h, inside each square cell
// of `cell` samples, row of cells by row of cells.
template <class F>
void splitRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t cell, F&& f) {
    split(y, h, cell, [&](Span rows) { split(x, w, cell, [&](Span cols) { f(rows, cols); }); });
}

// Index (tx + 4 ty) within its super-tile of the tile holding plane sample (x, y).
inline int tileIndex(int32_t x, int32_t y) {
    return ((x & 255) >> 6) + 4 * ((y & 255) >> 6);
}

}  // namespace JQ::plane_walk
