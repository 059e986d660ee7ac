#pragma once
// Stamping one coverage plane into another.

#include <cstdint>

#include "engine/bitmap/node/fbitmap.h"

namespace JQ {

// Lays the source's coverage (scaled by its opacity, placed at its offset) over the target's
// samples as a union, tile by tile over the source's grid narrowed to tileRange (tiles, may be
// null). With a cap below 0xFFFF the union is limited to the cap, but no sample decreases.
void mergeCoverage(FBitmap& target, FBitmap& source, bool invalidate, const BoundRect* tileRange,
                   uint16_t cap);

}  // namespace JQ
