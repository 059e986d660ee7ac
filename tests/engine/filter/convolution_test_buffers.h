/*
 * Holds the planes a row filter reads and writes, and hands them out one row at a time as a
 * FilterRows. The constructor fills them from a seed, so two objects built with equal arguments
 * are identical and can go to a kernel and to its reference. Tests may overwrite cells through
 * index() before they call row(). The margin must be at least as wide as the reach of the window
 * under test.
 */
#pragma once
// Flat test buffers shaped like a buffered filter's run: random samples, a selection with soft
// and empty parts, and transparent patches, with a margin of zeros around the work area.

#include <cstdint>
#include <random>
#include <vector>

#include "engine/filter/buffered/filter_rows.h"

namespace JQ::Pinsel::ConvolutionTest {

struct TestBuffers {
    int32_t width, height, margin, channels;
    int64_t stride;
    std::vector<uint16_t> coverage, sourceOpacity, resultOpacity;
    std::vector<std::vector<uint16_t>> source, result;
    std::vector<uint8_t> active;
    // row() clears and refills both pointer lists, so take a new FilterRows for each row rather
    // than keeping an earlier one.
    std::vector<const uint16_t*> sourceRows;
    std::vector<uint16_t*> resultRows;

    TestBuffers(int32_t w, int32_t h, int32_t m, int32_t c, uint32_t seed)
        : width(w), height(h), margin(m), channels(c), stride(w + 2 * m) {
        const size_t n = static_cast<size_t>(stride * (h + 2 * m));
        coverage.assign(n, 0);
        sourceOpacity.assign(n, 0);
        source.assign(static_cast<size_t>(c), std::vector<uint16_t>(n, 0));
        std::mt19937 rng(seed);
        std::uniform_int_distribution<int> sample(0, 0xFFFF), pick(0, 9);
        for (int32_t y = 0; y < h; ++y) {
            for (int32_t x = 0; x < w; ++x) {
                const size_t i = index(x, y);
                const int p = pick(rng);
                // About one cell in ten is unselected and one in ten partly selected; opacity
                // below is drawn separately, with about two in ten transparent.
                coverage[i] = p == 0 ? 0 : (p == 1 ? static_cast<uint16_t>(sample(rng)) : 0xFFFF);
                const int q = pick(rng);
                sourceOpacity[i] =
                    q < 2 ? 0 : (q == 2 ? static_cast<uint16_t>(sample(rng)) : 0xFFFF);
                for (auto& plane : source) plane[i] = static_cast<uint16_t>(sample(rng));
            }
        }
        // The results start as copies of the source, so a pixel the filter skips can be told from
        // one it set to zero.
        resultOpacity = sourceOpacity;
        result = source;
        active.assign(static_cast<size_t>(stride), 1);
    }

    // Coordinates may run into the margin: with width 8 and margin 1 the stride is 10, (-1, -1) is
    // cell 0 and (0, 0) is cell 11.
    size_t index(int32_t x, int32_t y) const {
        return static_cast<size_t>((int64_t{y} + margin) * stride + x + margin);
    }

    FilterRows row(int32_t y) {
        sourceRows.clear();
        resultRows.clear();
        // The pointers start at x = 0 of the row; a filter reaches neighbours with negative
        // offsets and multiples of the stride.
        const size_t i = index(0, y);
        for (auto& plane : source) sourceRows.push_back(plane.data() + i);
        for (auto& plane : result) resultRows.push_back(plane.data() + i);
        FilterRows r;
        r.stride = stride;
        r.width = width;
        r.y = y;
        r.coverage = coverage.data() + i;
        r.source = sourceRows;
        r.sourceOpacity = sourceOpacity.data() + i;
        r.result = resultRows;
        r.resultOpacity = resultOpacity.data() + i;
        r.active = active.data();
        return r;
    }
};

}  // namespace JQ::Pinsel::ConvolutionTest
