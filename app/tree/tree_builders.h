#pragma once
// The few layer-tree builders and tree tests that native and flat files need: the document
// layout (root with "Data" and "System", "System" holding the hidden "Select"), an RGB layer,
// the depth of a tree and the layout a tree has.

#include <cstdint>
#include <memory>

#include "engine/bitmap/node/fbitmap.h"

namespace JQ {
class FBitmapRoot;
}

std::unique_ptr<JQ::FBitmapRoot> createRootTree(int32_t width, int32_t height);
// A new RGB layer; with the opacity flag it starts fully transparent (opacity plane of 0).
std::unique_ptr<JQ::FBitmap> createRgbLayer(int32_t width, int32_t height, bool withOpacity,
                                            bool withMask, int32_t bits);
// 8 or 16 by the first layer with pixels; -1 when there is none.
int32_t treeBitDepth(JQ::FBitmap& tree);

enum TreeLayout : int32_t {
    kLayoutDocument = 0,
    kLayoutOtherRoot = 1,
    kLayoutDesign = 2,
    kLayoutNotRoot = 3,
};
TreeLayout classifyTree(JQ::FBitmap& tree);

// The group "Data" of a document tree (child 0 of the root).
JQ::FBitmap* dataGroupOf(JQ::FBitmap& root);
