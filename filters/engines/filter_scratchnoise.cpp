/*
 * Fills each selected run of a row with a ramp between its two end pixels, then optionally smooths
 * the result with a 5 x 5 mean. processRows takes one row per call, top to bottom. The smoothing
 * trails the ramp by two rows, because it reads two rows further down and those must already be
 * ramped.
 */
#include "filters/engines/filter_scratchnoise.h"

#include <algorithm>
#include <vector>

// Only 1 selects kVertical; any other value gives kHorizontal.
FilterScratchnoise::FilterScratchnoise(int32_t direction)
    : FilterBuff(direction == 1 ? kVertical : kHorizontal, 0) {}

namespace {

// Value j of n steps from a to b, truncated (exact integer form of (1 - e) a + e b).
int64_t scratchRamp(int64_t a, int64_t b, int64_t j, int64_t n) {
    // From 1000 to 5000 in 4 steps, step 1 gives (3 * 1000 + 5000) / 4 = 2000. n must not be 0.
    return ((n - j) * a + j * b) / n;
}

}  // namespace

void FilterScratchnoise::rampRow(const JQ::Pinsel::FilterRows& rows) {
    const int32_t w = rows.width;
    int32_t x = 0;
    while (x < w) {
        if (rows.coverage[x] == 0) {
            ++x;
            continue;
        }
        const int32_t a = x;
        while (x + 1 < w && rows.coverage[x + 1] != 0) ++x;
        // x moves past the run here, so the outer loop goes on behind it.
        const int32_t b = x++;
        const int64_t n = b - a;
        const int64_t opA = rows.sourceOpacity[a], opB = rows.sourceOpacity[b];
        // The end pixels keep their values. Runs of one or two pixels skip the loop, so
        // scratchRamp is not called with n = 0.
        for (int32_t j = 1; j < n; ++j) {
            const int32_t p = a + j;
            for (size_t c = 0; c < rows.result.size(); ++c) {
                const int64_t ca = rows.source[c][a], cb = rows.source[c][b];
                int64_t v = 0;
                // The colour of a transparent end is not mixed in: the opaque end's colour is held
                // along the run while the opacity below fades to 0.
                if (opA != 0 && opB != 0)
                    v = scratchRamp(ca, cb, j, n);
                else if (opA != 0)
                    v = ca;
                else if (opB != 0)
                    v = cb;
                rows.result[c][p] = static_cast<uint16_t>(v);
            }
            int64_t o = 0;
            if (opA != 0 && opB != 0)
                o = scratchRamp(opA, opB, j, n);
            else if (opA != 0)
                o = scratchRamp(opA, 0, j, n);
            else if (opB != 0)
                o = scratchRamp(0, opB, j, n);
            rows.resultOpacity[p] = static_cast<uint16_t>(o);
        }
    }
}

// Works in place, so the mean takes in pixels above and to the left that are already smoothed;
// changing the scan order changes the result.
void FilterScratchnoise::correctRow(const JQ::Pinsel::FilterRows& rows, int64_t row) {
    const int64_t st = rows.stride;
    const int64_t base = row * st;
    const size_t channels = rows.result.size();
    std::vector<int64_t> sums(channels);
    for (int32_t x = 0; x < rows.width; ++x) {
        const int64_t p = base + x;
        if (rows.coverage[p] == 0) continue;
        std::fill(sums.begin(), sums.end(), 0);
        int64_t counted = 0, opacitySum = 0, masked = 0;
        for (int64_t dy = -2; dy <= 2; ++dy)
            for (int64_t dx = -2; dx <= 2; ++dx) {
                // Reaches two columns and two rows beyond the pixel, so the buffers need that much
                // margin around the row.
                const int64_t q = p + dy * st + dx;
                if (rows.coverage[q] == 0) continue;
                ++masked;
                opacitySum += rows.resultOpacity[q];
                if (rows.resultOpacity[q] == 0) continue;
                ++counted;
                for (size_t c = 0; c < channels; ++c) sums[c] += rows.result[c][q];
            }
        // No opaque selected neighbour: the channels keep their values.
        if (counted != 0)
            for (size_t c = 0; c < channels; ++c)
                rows.result[c][p] = static_cast<uint16_t>(sums[c] / counted);
        rows.resultOpacity[p] = static_cast<uint16_t>(masked != 0 ? opacitySum / masked : 0);
    }
}

bool FilterScratchnoise::processRows(JQ::Pinsel::Engine&, const ::BoundRect& work,
                                     const JQ::Pinsel::FilterRows& rows) {
    stride = static_cast<int32_t>(rows.stride);
    rampRow(rows);
    if (!correct) return true;
    correctRow(rows, -2);
    // No later call comes to finish the last two rows, so they are smoothed now, upper one first.
    if (rows.y == work.bottom) {
        correctRow(rows, -1);
        correctRow(rows, 0);
    }
    return true;
}
