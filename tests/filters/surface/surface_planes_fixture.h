#pragma once
// Planar 16-bit buffers with a margin around the work area, the shape the whole-region and band
// kernels of the surface filters read and write. Margins start transparent and unselected.

#include <array>
#include <cstdint>
#include <vector>

#include "filters/surface/thorn_kernel.h"

struct SurfaceFixture {
    int32_t width, height, margin, channels;
    int64_t stride;
    std::vector<std::vector<uint16_t>> source, result;
    std::vector<uint16_t> sourceOpacity, resultOpacity, coverage;
    std::vector<uint8_t> active;
    std::vector<const uint16_t*> sourceRows;
    std::vector<uint16_t*> resultRows;

    SurfaceFixture(int32_t w, int32_t h, int32_t m, int32_t ch = 3)
        : width(w), height(h), margin(m), channels(ch), stride(w + 2 * m) {
        const auto n = static_cast<size_t>(stride * (h + 2 * m));
        source.assign(static_cast<size_t>(ch), std::vector<uint16_t>(n, 0));
        sourceOpacity.assign(n, 0);
        coverage.assign(n, 0);
        active.assign(n, 1);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                sourceOpacity[at(x, y)] = 0xFFFF;
                coverage[at(x, y)] = 0xFFFF;
            }
        reset();
    }
    size_t at(int32_t x, int32_t y) const {
        return static_cast<size_t>((int64_t{y} + margin) * stride + x + margin);
    }
    // Sets channel c of pixel (x, y) in the source.
    void set(int32_t x, int32_t y, std::array<uint16_t, 3> rgb) {
        for (size_t c = 0; c < source.size() && c < 3; ++c) source[c][at(x, y)] = rgb[c];
    }
    // The result starts as a copy of the source, as the buffered driver leaves it.
    void reset() {
        result = source;
        resultOpacity = sourceOpacity;
    }
    SurfacePlanes planes() {
        sourceRows.clear();
        resultRows.clear();
        const size_t origin = at(0, 0);
        for (auto& s : source) sourceRows.push_back(s.data() + origin);
        for (auto& r : result) resultRows.push_back(r.data() + origin);
        SurfacePlanes p;
        p.stride = stride;
        p.width = width;
        p.height = height;
        p.source = sourceRows;
        p.sourceOpacity = sourceOpacity.data() + origin;
        p.coverage = coverage.data() + origin;
        p.result = resultRows;
        p.resultOpacity = resultOpacity.data() + origin;
        p.active = active.data() + origin;
        return p;
    }
    uint16_t out(size_t c, int32_t x, int32_t y) const { return result[c][at(x, y)]; }
    uint16_t outOpacity(int32_t x, int32_t y) const { return resultOpacity[at(x, y)]; }
};
