/*
 * Spreads the brightest or darkest selected values over a square, one band of rows per call. A
 * first pass along the rows fills across_ with the best value within the radius, and a second pass
 * down the columns of across_ writes the band's result. Both passes run for one channel before the
 * next, since the channels share across_. Input comes from the source planes, so values already
 * spread by an earlier band do not spread again.
 */
#include "filters/engines/filter_max_of_light.h"

#include <algorithm>

FilterMaxOfLightWithData::FilterMaxOfLightWithData(int32_t m, int32_t range)
    : FilterMaxOfLight("明るさの最大値") {
    mode = m == kMinimum ? kMinimum : kMaximum;
    radius = range <= 1 ? 1 : (range > 10 ? 10 : range);
}

bool FilterMaxOfLight::processRows(JQ::Pinsel::Engine&, const ::BoundRect& work,
                                   const JQ::Pinsel::FilterRows& rows) {
    if (rows.channelCount() != 3) return true;
    const bool minimum = mode == kMinimum;
    // The neutral start value: any sample beats or equals it, so a stretch without selected pixels
    // has no influence on the second pass.
    const uint16_t none = minimum ? 0xFFFF : 0;
    const auto better = [minimum](uint16_t a, uint16_t b) {
        return minimum ? std::min(a, b) : std::max(a, b);
    };
    const int32_t r = radius;
    const int32_t width = rows.width;
    // The last band may be shorter than 32 rows; rows below the work area are not written.
    const int32_t lines = std::min(kBandLines, work.bottom - rows.y + 1);
    if (lines <= 0) return true;
    // Source rows the band's squares reach, inside the work area only.
    const int32_t first = std::max(work.top, rows.y - r);
    // For a band at row 32 with radius 5 in a work area of rows 0 to 99, first is 27, last is 68
    // and count is 42.
    const int32_t last = std::min(work.bottom, rows.y + lines - 1 + r);
    const int32_t count = last - first + 1;
    across_.assign(static_cast<size_t>(count) * static_cast<size_t>(width), none);
    const int64_t st = rows.stride;
    for (int32_t c = 0; c < 3; ++c) {
        const uint16_t* src = rows.source[static_cast<size_t>(c)];
        // Along the rows: the best selected value within r columns of the work area.
        for (int32_t k = 0; k < count; ++k) {
            const int64_t row = int64_t{first + k - rows.y} * st;
            uint16_t* out = across_.data() + static_cast<size_t>(k) * static_cast<size_t>(width);
            for (int32_t x = 0; x < width; ++x) {
                uint16_t best = none;
                const int32_t from = std::max(0, x - r), to = std::min(width - 1, x + r);
                for (int32_t u = from; u <= to; ++u)
                    if (rows.coverage[row + u] != 0) best = better(best, src[row + u]);
                out[x] = best;
            }
        }
        // Down the columns, into the band's destination rows.
        uint16_t* dst = rows.result[static_cast<size_t>(c)];
        for (int32_t y = 0; y < lines; ++y) {
            // Indices into across_, whose row 0 is source row first. In that example row 32
            // gathers entries 0 to 10, the source rows 27 to 37.
            const int32_t from = std::max(first, rows.y + y - r) - first;
            const int32_t to = std::min(last, rows.y + y + r) - first;
            uint16_t* out = dst + int64_t{y} * st;
            for (int32_t x = 0; x < width; ++x) {
                // Starting from the pixel's own value keeps it when no selected neighbour beats
                // it. Coverage needs no test here because the first pass has already left out
                // unselected samples.
                uint16_t best = out[x];
                for (int32_t k = from; k <= to; ++k)
                    best = better(best, across_[static_cast<size_t>(k) * width + x]);
                out[x] = best;
            }
        }
    }
    return true;
}
