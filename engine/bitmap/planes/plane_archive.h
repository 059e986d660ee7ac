#pragma once
// Reading back the pixel part that FBitmapNBit::savePixels writes (both record forms and both
// closing markers) into a plane of the same size. Every count and size is checked against what
// remains; a malformed part throws JQ::Err 100005 and leaves each super-tile either as it was
// or wholly read. Given a progress, it opens a range of the area count, steps before each area
// and ends after the closing slot; each area's usage entry is stamped as it is read.

#include "engine/bitmap/planes/plane_nbit.h"

namespace JQ {

template <class Tile, int N>
void loadPlanePixels(FBitmapNBit<Tile, N>& plane, ARCBase& arc,
                     FBitmap::Progress* progress = nullptr);

}  // namespace JQ
