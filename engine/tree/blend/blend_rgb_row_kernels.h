#pragma once
// The integer-SSE path of the RGB compose modes: modes 1027 to 1032 through the row kernels,
// whose arithmetic differs from the plain forms in the low bits. Taken only while the
// integer-SSE paths are enabled.

#include <cstdint>

#include "engine/tree/blend/blend_rgb_tiles.h"

namespace JQ {

// Writes the three blended rows of 4096 pixels into out; false (out untouched) for a mode
// without such a form. The outs may not be any of the inputs.
bool blendRGBRowKernels(uint16_t* const out[3], RGBRows lower, RGBRows upper, int32_t mode);

}  // namespace JQ
