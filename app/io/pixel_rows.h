#pragma once
// Splitting a row of 8-bit BGRA pixels (as the image library delivers them) into 16-bit plane
// rows: each sample v becomes v x 257. The plain form is the reference; the fast form gives the
// same samples and is chosen once.

#include <cstddef>
#include <cstdint>

#include "imgcore/core/pixel_types.h"

struct PixelRowKernels {
    // red, green and blue receive count samples each; alpha too unless it is null.
    void (*splitRgb32)(const RGB32_t* px, size_t count, uint16_t* red, uint16_t* green,
                       uint16_t* blue, uint16_t* alpha);
};

const PixelRowKernels& plainPixelRowKernels();
// SSE2 where the build has it, else the plain table.
const PixelRowKernels& fastPixelRowKernels();
