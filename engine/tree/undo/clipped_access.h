#pragma once
// Sample and rectangle access that clips to the bitmap and to the buffer, so callers may ask
// for any position: what lies outside a bounded bitmap reads as 0 or is not written.

#include <cstdint>

#include "engine/bitmap/node/fbitmap.h"

namespace JQ {

class ValueGrid;

// 0 outside a bounded bitmap; otherwise the sample after bringing an attached path up to date.
uint16_t getPixelClipped(FBitmap& bitmap, IntPoint p);
// Copies w x h samples from the bitmap at `from` into the buffer at `to`, clipped on all sides.
void readRect(FBitmap& bitmap, IntPoint from, IntPoint to, int32_t w, int32_t h, ValueGrid& buffer);
// The mirror of readRect into a visible, editable bitmap: the tiles are recorded for undo first;
// with the low byte of flags set the rectangle is invalidated.
void writeRect(FBitmap& bitmap, IntPoint from, IntPoint to, int32_t w, int32_t h,
               const ValueGrid& buffer, int32_t flags);

}  // namespace JQ
