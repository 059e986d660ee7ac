#pragma once
// Content bounds of a plane: the smallest rectangle of the samples that differ from a value.

#include <cstdint>

#include "engine/bitmap/node/fbitmap.h"

namespace JQ {

// Installed as FBitmapServices::contentBounds. Samples outside the plane's extent count as
// equal to value. When nothing differs, out is invalid with all edges 0.
BoundRect& planeContentBounds(FBitmap& plane, BoundRect& out, uint16_t value);

}  // namespace JQ
