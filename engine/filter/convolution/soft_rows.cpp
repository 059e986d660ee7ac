/*
 * Slides a square window along the row, keeping channel sums and a count of usable cells. A step
 * adds the column entering on the right and subtracts the one leaving on the left, so it costs two
 * columns instead of the whole window. Averages come from the source but are compared with the
 * values already in the result, which the caller must have filled.
 */
#include "engine/filter/convolution/soft_rows.h"

#include <array>

namespace JQ::Pinsel {

namespace {

struct SoftColumn {
    int64_t count = 0;
    std::array<int64_t, 3> sums{};
};

// One window column: cells with coverage and source opacity.
SoftColumn softColumnAt(const FilterRows& rows, int64_t x, int32_t r) {
    SoftColumn col;
    for (int64_t dy = -r; dy <= r; ++dy) {
        const int64_t off = x + dy * rows.stride;
        if (rows.coverage[off] == 0 || rows.sourceOpacity[off] == 0) continue;
        ++col.count;
        for (int k = 0; k < 3; ++k) col.sums[static_cast<size_t>(k)] += rows.source[k][off];
    }
    return col;
}

}  // namespace

void softFocusRow(const FilterRows& rows, int32_t radius) {
    if (rows.channelCount() != 3 || radius < 0 || radius > 1000) return;
    const int64_t m = 2 * int64_t{radius} + 1;
    // Reciprocal of the full cell count in 32-bit fixed point, rounded down, which replaces a
    // division for full windows. With radius 1, q is 477218588 and a sum of 9000 gives 999.
    const uint64_t q = (uint64_t{1} << 32) / static_cast<uint64_t>(m * m);
    SoftColumn window;
    bool primed = false;
    int64_t idleRun = 0;
    for (int32_t i = 0; i < rows.width; ++i) {
        // Long transparent runs restart the sums, as the running sums would have gone stale.
        idleRun = rows.active[i] == 0 ? idleRun + 1 : 0;
        if (idleRun > m) primed = false;
        if (!primed) {
            window = {};
            for (int64_t dx = -radius; dx <= radius; ++dx) {
                const SoftColumn c = softColumnAt(rows, i + dx, radius);
                window.count += c.count;
                for (size_t k = 0; k < 3; ++k) window.sums[k] += c.sums[k];
            }
            primed = true;
        } else {
            const SoftColumn in = softColumnAt(rows, i + radius, radius);
            // The first pixel primes the window, so i is at least 1 here and the leftmost column
            // read is -radius.
            const SoftColumn out = softColumnAt(rows, i - radius - 1, radius);
            window.count += in.count - out.count;
            for (size_t k = 0; k < 3; ++k) window.sums[k] += in.sums[k] - out.sums[k];
        }
        if (rows.coverage[i] == 0 || rows.active[i] == 0 || window.count == 0) continue;
        std::array<int64_t, 3> a{};
        for (size_t k = 0; k < 3; ++k)
            a[k] = window.count == m * m
                       ? static_cast<int64_t>((static_cast<uint64_t>(window.sums[k]) * q) >> 32)
                       : window.sums[k] / window.count;
        // The weights add up to 100 on both sides, so the comparison needs no division. Equal
        // brightness keeps the pixel.
        const int64_t current = 30 * int64_t{rows.result[0][i]} + 59 * int64_t{rows.result[1][i]} +
                                11 * int64_t{rows.result[2][i]};
        if (30 * a[0] + 59 * a[1] + 11 * a[2] > current)
            for (size_t k = 0; k < 3; ++k) rows.result[k][i] = static_cast<uint16_t>(a[k]);
    }
}

}  // namespace JQ::Pinsel
