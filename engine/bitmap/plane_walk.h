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

}  // namespace JQ::plane_walk
