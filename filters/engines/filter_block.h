#pragma once
// A block of 16-bit planes that a row-wise effect engine rewrites in place: its origin in image
// coordinates, its width, line count and the line stride of every plane.

#include <cstdint>
#include <span>

struct FilterBlock {
    int32_t x0 = 0;
    int32_t y0 = 0;
    int32_t width = 0;
    int32_t lines = 0;
    int32_t stride = 0;
    std::span<uint16_t* const> planes;

    uint16_t& at(size_t plane, int32_t x, int32_t y) const {
        return planes[plane][static_cast<size_t>(y) * stride + x];
    }
};
