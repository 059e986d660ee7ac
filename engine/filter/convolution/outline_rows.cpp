/*
 * Takes differences between neighbouring source samples, combines two of them into a gradient
 * length and writes it to the result row. Source and result must be separate buffers, since sobel
 * also reads the pixel to the left. The caller's rows must extend one pixel and one line beyond
 * the row worked on.
 */
#include "engine/filter/convolution/outline_rows.h"

#include <algorithm>
#include <cmath>

namespace JQ::Pinsel {

void outlineRow(const FilterRows& rows, int32_t op, bool invert) {
    const int64_t st = rows.stride;
    for (int32_t c = 0; c < rows.channelCount(); ++c) {
        const uint16_t* src = rows.source[c];
        uint16_t* out = rows.result[c];
        for (int32_t i = 0; i < rows.width; ++i) {
            if (rows.coverage[i] == 0 || rows.active[i] == 0) continue;
            const int64_t centre = src[i];
            // An uncovered neighbour reads as the pixel itself.
            const auto at = [&](int64_t dx, int64_t dy) -> int64_t {
                const int64_t off = i + dx + dy * st;
                return rows.coverage[off] != 0 ? src[off] : centre;
            };
            int64_t gx = 0, gy = 0;
            if (op == static_cast<int32_t>(OutlineOperator::sobel)) {
                gx = 2 * (at(1, 0) - at(-1, 0)) + at(1, -1) + at(1, 1) - at(-1, -1) - at(-1, 1);
                gy = 2 * (at(0, 1) - at(0, -1)) + at(-1, 1) + at(1, 1) - at(-1, -1) - at(1, -1);
            } else if (op == static_cast<int32_t>(OutlineOperator::robertsCross)) {
                // Just the squares of gx and gy are used below, so the sign of a difference is
                // irrelevant.
                gx = at(1, 0) - at(0, 1);
                gy = centre - at(1, 1);
            } else {
                gx = centre - at(0, 1);
                gy = centre - at(1, 0);
            }
            // A sobel step from 0 to 65535 gives gx = 4 * 65535 = 262140, clamped to 65535; its
            // square needs 64 bits.
            const auto m = static_cast<int64_t>(std::sqrt(static_cast<double>(gx * gx + gy * gy)));
            out[i] = static_cast<uint16_t>(std::clamp<int64_t>(m, 0, 0xFFFF));
        }
        if (invert)
            for (int32_t i = 0; i < rows.width; ++i)
                out[i] = static_cast<uint16_t>(0xFFFF - out[i]);
    }
}

}  // namespace JQ::Pinsel
