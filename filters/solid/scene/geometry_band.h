#pragma once
// The buffers of one band of the solid engine, addressed by band coordinates: column from the
// work area's left edge, row from the band's first row. Solids near the edges and scattered ones
// reach beyond the buffers; reads there see a transparent pixel and writes are dropped.

#include <cstdint>
#include <span>

struct GeometryBand {
    int64_t stride = 0;
    std::span<const uint16_t* const> source;  // at band (0, 0)
    const uint16_t* sourceOpacity = nullptr;
    std::span<uint16_t* const> result;
    uint16_t* resultOpacity = nullptr;
    // The buffers' extent in band coordinates: columns left..right - 1, rows top..bottom - 1.
    int64_t left = 0, right = 0, top = 0, bottom = 0;

    bool holds(int64_t x, int64_t y) const {
        return x >= left && x < right && y >= top && y < bottom;
    }
    int64_t at(int64_t x, int64_t y) const { return y * stride + x; }
};
