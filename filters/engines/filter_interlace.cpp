/*
 * Replaces a row of the chosen parity in place, one row per call, from its direct neighbours.
 * Those have the other parity and their own calls leave them alone, so no replaced row feeds into
 * another. Copying also takes over the neighbour's opacity, while averaging keeps the row's own.
 */
#include "filters/engines/filter_interlace.h"

#include <algorithm>
#include <cstring>

FilterInterlaceWithData::FilterInterlaceWithData(int32_t baseLine, int32_t method)
    : FilterInterlace("インタレース") {
    replacedParity = baseLine;
    averaging = method == 0 ? 1 : 0;
}

namespace {

// Copies the destination row at offset `from` onto the one at `to`, channels and opacity.
void interlaceCopyRow(const JQ::Pinsel::FilterRows& rows, int64_t from, int64_t to) {
    const auto bytes = static_cast<size_t>(rows.width) * sizeof(uint16_t);
    for (uint16_t* plane : rows.result) std::memmove(plane + to, plane + from, bytes);
    std::memmove(rows.resultOpacity + to, rows.resultOpacity + from, bytes);
}

}  // namespace

bool FilterInterlace::processRows(JQ::Pinsel::Engine&, const ::BoundRect& work,
                                  const JQ::Pinsel::FilterRows& rows) {
    if (rows.y % 2 != replacedParity) return true;
    const int64_t st = rows.stride;
    if (!averaging) {
        // Parity 0 takes the row below and parity 1 the row above, so row 0 is filled from row 1,
        // and row 1 from row 0.
        interlaceCopyRow(rows, replacedParity == 0 ? st : -st, 0);
        return true;
    }
    // The picture's first row and the work area's last are copied into the margin row beyond them,
    // so the average counts the row itself as the missing neighbour. This must precede the loop,
    // which overwrites the row.
    if (rows.y == 0) interlaceCopyRow(rows, 0, -st);
    if (rows.y == work.bottom) interlaceCopyRow(rows, 0, st);
    const int32_t w = rows.width;
    for (uint16_t* plane : rows.result) {
        const uint16_t* above = plane - st;
        const uint16_t* below = plane + st;
        for (int32_t x = 0; x < w; ++x) {
            const int32_t from = std::max(0, x - 1), to = std::min(w - 1, x + 1);
            uint32_t sum = 0;
            for (int32_t u = from; u <= to; ++u) sum += uint32_t{above[u]} + below[u];
            // Divides by six samples in the middle, by four in the first and last column.
            plane[x] = static_cast<uint16_t>(sum / (2u * static_cast<uint32_t>(to - from + 1)));
        }
    }
    return true;
}
