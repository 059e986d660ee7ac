#pragma once
// Small questions and fills on the root's selection planes.

#include <cstdint>

#include "engine/bitmap/node/fbitmap.h"

namespace JQ {

class FBitmapRoot;

// Whether some visible selection plane holds anything but 0.
bool anySelectionContent(FBitmapRoot& root);
// Fills selection plane index with one value, first adding empty slots up to the index and an
// 8-bit plane of the root's size in an empty slot.
void fillSelectionPlane(FBitmapRoot& root, uint16_t value, int32_t index);
// Whether there is a selection plane and every one is set (non-zero) at the root point.
bool allPlanesSetAt(FBitmapRoot& root, IntPoint p);

}  // namespace JQ
