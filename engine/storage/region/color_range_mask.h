#pragma once
// Selecting pixels by their similarity to a colour or by their luminance.

#include <cstdint>

#include "engine/bitmap/node/fbitmap.h"

namespace JQ {

// Luminance bands chosen when no colour is given; any other value selects highlights.
enum LuminanceKind : int32_t {
    luminanceShadows = 1,
    luminanceMidtones = 2,
    luminanceHighlights = 3,
};

// A new plane of the area's size (or the bitmap's; depth 0 like the bitmap: 1 bit for a 1-bit
// bitmap, 16 for a 16-bit plane, else 8) holding each pixel's similarity to the colour (one
// value per channel; the three flags choose the criteria) or its luminance band, with only the
// top `range` values kept and stretched over the whole scale, times the opacity plane's
// coverage. range 0 gives an empty plane. Null when the colour's channel count differs from
// the bitmap's or the plane cannot be made.
FBitmap* createColorRangeMask(FBitmap& bitmap, const PixVec* colour, uint16_t range, int32_t depth,
                              const BoundRect* area, int32_t luminanceKind, bool comparePattern,
                              bool compareMin, bool compareMax);

}  // namespace JQ
