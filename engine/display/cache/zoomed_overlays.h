#pragma once
// The overlays of a view tile when the zoom engine composes it (zoom 1, whole reductions, any
// enlargement): the edit and selection outlines as 1-bit tiles and the floating bitmaps'
// coverage, in the zoom engine's geometry at a screen-tile origin.

#include <cstdint>

#include "engine/bitmap/geometry/bound_rect.h"

namespace JQ {

class FBFreeBlk;
class FBitmap;
class PixBlk1;
class PixBlk16;

void zoomedEditOutline(FBFreeBlk& engine, FBitmap& root, IntPoint origin, PixBlk1& out);
void zoomedSelectionOutline(FBFreeBlk& engine, FBitmap& root, IntPoint origin, PixBlk1& out);
void zoomedFloatingCoverage(FBFreeBlk& engine, FBitmap& root, IntPoint origin, PixBlk16& out);

}  // namespace JQ
