#pragma once
// The average colour and opacity of one thorn cell, from the source planes under the selection.

#include <array>
#include <cstdint>

#include "filters/surface/thorn_kernel.h"

struct ThornCell {
    std::array<uint16_t, 3> colour{};
    uint16_t opacity = 0;
};

// The S x S cell with top-left (x, y): nothing when the area map leaves (x, y) out; else over
// its selected samples, the opacity average and the colour average of the opaque ones (each 0
// when there are none). Eight samples at a time where the processor allows.
ThornCell thornAverage(const SurfacePlanes& planes, int32_t x, int32_t y, int32_t size);

// The same one sample at a time: the form the faster one must match.
ThornCell thornAveragePlain(const SurfacePlanes& planes, int32_t x, int32_t y, int32_t size);
