#pragma once
// Pixels between the working image and the plug-in's 8-bit interleaved buffers: sampling,
// matting against the layer's transparency, and the write-back with un-matting.

#include <cstdint>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/filter/plugin/lumicraft_8bf.h"

namespace JQ::Pinsel {

// Channel c of a layer: a plane of a multi-plane layer, or the layer itself for a grey plane.
FBitmap* pluginChannelPlane(FBitmap& layer, int32_t c);

inline bool pluginRectEmpty(const L8bfRect& r) {
    return r.top >= r.bottom || r.left >= r.right;
}

// A colour sample as the plug-in sees it under an input or output handling: composited over
// the matte (2, 3, 4), or replaced by it where not opaque (5 - 8, 10, 11); others unchanged.
uint16_t pluginMatteSample(uint16_t value, uint16_t transparency, int32_t handling);
// The inverse for output handlings 2, 3 and 4: m + (v - m) x 65535 / a, clamped; a sample
// under no transparency (a = 0) is kept as it is. Other handlings keep the value.
uint16_t pluginUnmatteSample(uint16_t value, uint16_t transparency, int32_t handling);

}  // namespace JQ::Pinsel
