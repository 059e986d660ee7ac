#pragma once
// Cutting the selected part of a layer out into a new node: the layer's pixels under the
// selection, with the selection's coverage (times the layer's own opacity) as its opacity plane.

#include <memory>

#include "engine/bitmap/node/fbitmap.h"

namespace JQ {

// Null without an FBitmapRoot above the node, without a selection over it, or when the selected
// coverage is empty. The selection channels are read in the root's coordinates and the node in
// its own, so a layer off the root's origin is cut where the selection lies over it; the new
// node's offset is the cut-out's corner in the node's coordinates.
std::unique_ptr<FBitmap> copySelectionToNew(FBitmap& node);

}  // namespace JQ
