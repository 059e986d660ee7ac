#pragma once
// Whole-document transforms: every layer, mask, channel and path of a tree turned, mirrored,
// scaled or placed on a new canvas. A root's paths move with the picture, even when the layers
// need nothing; a layer drawn from a path of its own (a text layer) gets an empty content and
// its path moved, and the path draws it again. Each returns the undo list of what it did (owned
// by the caller); after a library error it applies what it had done so far and returns null.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/tree/transform/transform_records.h"

namespace JQ {

struct TransformTarget {
    FBitmap* bitmap;
    bool ownPixels;  // a plane or a multi-plane image
};

// The node (with include), its mask (withMasks), the planes of a root, filtered or multi-plane
// node (a multi-plane image's colour planes travel with it and are not listed themselves) and
// the children (withChildren), depth first. Opacity planes travel with their layer.
void collectTransformTargets(FBitmap& node, std::vector<TransformTarget>& list, bool withChildren,
                             bool withMasks, bool withPlanes, bool include);

UndoRecord rotateTree90(FBitmap& root, int32_t turns, bool withChildren, bool withMasks,
                        FBitmap::Progress* progress);
UndoRecord mirrorTree(FBitmap& root, bool topBottom, bool leftRight, bool withChildren,
                      bool withMasks, FBitmap::Progress* progress);
// New sizes and offsets are truncated products; pixels come from the resizing service.
UndoRecord scaleTree(FBitmap& root, float scaleX, float scaleY, bool withChildren, bool withMasks,
                     FBitmap::Progress* progress, int32_t interpolation);
// Targets of the root's size get a new canvas with the old content moved by shift; the others
// keep their size and move by shift.
UndoRecord resizeTreeCanvas(FBitmap& root, int32_t width, int32_t height, IntPoint shift,
                            bool withChildren, bool withMasks, FBitmap::Progress* progress);

// Draws old into canvas moved by shift, tile by tile, under old's extent; opacity planes too.
void drawIntoCanvas(FBitmap& canvas, FBitmap& old, IntPoint shift);

// Merges the children of every pixel layer into it (trees read from the flat archives of the
// earlier product line); layers in the root's edit list stay.
void mergeChildLayers(FBitmap& bitmap);

}  // namespace JQ
