#pragma once
// What the zoomed coverage reads from a document's root at one 64 x 64 square: the selection
// channels' outline bits and the floating selections' coverage. Hidden members take no part.

#include "engine/bitmap/geometry/bound_rect.h"

namespace JQ {

class FBitmap;
class FBitmapRoot;
class PixBlk1;
class PixBlk16;

// The root a bitmap belongs to (itself for a root); null when it is in no document.
FBitmapRoot* coverageRootOf(FBitmap* bitmap);
// Whether a visible selection channel may hold part of its outline in the square at p.
bool selectionBorderAt(FBitmapRoot& root, IntPoint p);
// The union of the visible selection channels' outline bits in the square at p, compacted.
void selectionBitsAt(FBitmapRoot& root, PixBlk1& out, IntPoint p);
// The union of the visible floating selections' coverage in the square at p.
void floatingCoverageAt(FBitmapRoot& root, PixBlk16& out, IntPoint p);

}  // namespace JQ
