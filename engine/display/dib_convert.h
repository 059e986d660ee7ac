#pragma once
// Pictures exchanged as device-independent bitmaps (clipboard CF_DIB): a DIB into a new bitmap
// on paste, a layer tree flattened into a 24-bit DIB on copy, and a DIB's size, depth and
// resolution without converting it. Every read of a pasted block is checked against its size.

#include <cstdint>
#include <memory>

#include "engine/display/dib_header.h"

namespace JQ {

class FBitmap;
struct RgbTiles;

// A new bitmap (owned by the caller) from a packed DIB: 8-bit grey for the 256-entry grey table,
// else RGB with three 8-bit planes. Null for a null or short block, bit counts other than 8, 16,
// 24 and 32, compressions other than plain and bit fields, zero masks and sizes the block does
// not hold. resolution (when given) receives the dots per inch of the horizontal resolution.
FBitmap* fromGlobalDib(const GlobalBlock* dib, int32_t* resolution = nullptr);

// The tree flattened over background (null: a grey and white checker) into a bottom-up 24-bit
// DIB of the tree's size; resolution is in dots per inch (below 1: 2834 pixels per metre).
std::unique_ptr<GlobalBlock> toGlobalDib(FBitmap& tree, const RgbTiles* background,
                                         int32_t resolution);

// Width, height, resolution (dots per inch) and bit count of a DIB; null outputs are skipped.
// The height is the picture's, positive also for rows stored top-down. False for a null block.
bool dibInfo(const GlobalBlock* dib, int32_t* width, int32_t* height, int32_t* resolution,
             int32_t* bitCount);

// shift = zero bits below the lowest set bit, width = run of set bits from there (0, 0 for 0).
void maskShiftAndWidth(uint32_t mask, int32_t* shift, int32_t* width);

// Resolution conversions of paste, copy and info, in single precision as the clipboard's
// other users compute them; out-of-range values clamp before they become integers.
int32_t dpiFromPixelsPerMeter(int32_t ppm);
int32_t pixelsPerMeterFromDpi(int32_t dpi);
int32_t infoDpiFromPixelsPerMeter(int32_t ppm);

}  // namespace JQ
