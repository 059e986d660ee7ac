#pragma once
// Reads of a node's composite at one tile or pixel: the grey tile behind the base readTile16
// (installed as FBitmapServices::compositeGreyTile) and the colour under a point.

#include <cstdint>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/values/fcolor_value.h"

namespace JQ {

// Grey of the composite, (76 R + 151 G + 29 B) >> 8 for several channels, multiplied by its
// opacity; a plane without an opacity plane gives its own samples.
void compositeGreyTile(FBitmap& node, PixBlk16& out, IntPoint origin);

// The opacity of the composite at the pixel; out receives its colour where that is not 0. A
// bounded node answers 0 and opaque black outside its extent.
uint16_t colorAt(FBitmap& node, IntPoint p, FColorValue& out);

}  // namespace JQ
