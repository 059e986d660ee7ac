#pragma once
// Mirroring a bitmap in place, within its own width and height (the offset stays). Bitmaps of
// whole tiles mirrored one way move whole tiles; any other mirror moves rows.

#include <cstdint>

#include "engine/bitmap/node/fbitmap.h"

namespace JQ {

// Every write goes through the guarded entry points, so the change recorder hears of it.
void mirror(FBitmap& bitmap, bool topBottom, bool leftRight, bool withOpacity);

// The document mirror's step for one layer: the layer is made editable for the mirror alone.
// Its editable flag and its parent's change recorder are restored also when an error passes.
void mirrorEditable(FBitmap& bitmap, bool topBottom, bool leftRight);

// Reverses count rows of n samples each, held one after the other.
void reverseRows(uint16_t* rows, int32_t count, int32_t n);

}  // namespace JQ
