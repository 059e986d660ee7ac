#pragma once
// The layer-tree builders: the document layout (root with "Data" and "System", "System" holding
// the hidden "Select"), empty groups, RGB and CMYK layers with their named colour planes, the
// one-layer tree of a new document, the six-layer Zarvo layout and the two trees in which the
// native handler exports an image in that product's frame and design formats, copies, the depth
// of a tree and the layout a tree has. A builder answers null (after deleting what it had made)
// when the library throws while building; none shows a message.

#include <cstdint>
#include <memory>

#include "engine/bitmap/geometry/bound_rect.h"
#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/runtime/arc_base.h"

namespace JQ {
class FBitmapRoot;
class FBitmapGroup;
class WDC;
}  // namespace JQ

std::unique_ptr<JQ::FBitmapRoot> createRoot(int32_t width, int32_t height);
std::unique_ptr<JQ::FBitmapGroup> createGroup(int32_t width, int32_t height);
std::unique_ptr<JQ::FBitmapRoot> createRootTree(int32_t width, int32_t height);
// A new RGB or CMYK layer of 8 or 16 bits; with the opacity flag it starts fully transparent
// (opacity plane of 0), with the mask flag it carries a mask of 0xFFFF (all shown).
std::unique_ptr<JQ::FBitmap> createRgbLayer(int32_t width, int32_t height, bool withOpacity,
                                            bool withMask, int32_t bits);
std::unique_ptr<JQ::FBitmap> createCmykLayer(int32_t width, int32_t height, bool withOpacity,
                                             bool withMask, int32_t bits);
// A document tree with one unnamed layer in "Data": transparent (opacity plane 0) or without
// an opacity plane, never with a mask.
std::unique_ptr<JQ::FBitmapRoot> createStandardTree(int32_t width, int32_t height, bool transparent,
                                                    int32_t bits, bool cmyk);
// The Zarvo layout: six transparent 8-bit RGB layers "背景" and "写真" (with masks), "ﾌﾚｰﾑ",
// "ﾍﾟﾝ", "文字1", "文字2".
std::unique_ptr<JQ::FBitmapRoot> createZarvoLayout(int32_t width, int32_t height);
// Save mode 3: the tree composited into one 640 x 480 layer, written alone. Answers 1.
int writeZarvoFrame(JQ::ARCBase& arc, JQ::FBitmap& tree);
// Save mode 4: the tree's first six children copied into the design layout's six layers (two
// single-layer groups, then a group of two layers and an inner group of two). Answers 1.
int writeZarvoDesign(JQ::ARCBase& arc, JQ::FBitmap& tree);
// A design-layout tree (classifyTree 2) rebuilt into the Zarvo layout: the six layers (with the
// two masks) copied in; null when the layout cannot be built.
std::unique_ptr<JQ::FBitmapRoot> convertDesignTree(JQ::FBitmap& design);

// 8 or 16 by the first pixel layer (depth-first, children in order); -1 when there is none.
int32_t treeBitDepth(JQ::FBitmap& tree);
// A new opacity plane (or mask) of the layer's depth filled with the value; 0 for null, else 1.
int renewOpacityPlane(JQ::FBitmap* layer, uint16_t fill);
int renewMask(JQ::FBitmap* layer, uint16_t fill);
// A full copy: names, offsets, visibility, opacity, blend modes, masks, opacity planes.
std::unique_ptr<JQ::FBitmap> copyTree(JQ::FBitmap& tree);
// The colour kind of a node's channel layout: 0 none, 1 grey, 2 RGB, 3 CMYK, 4 other.
int32_t treeColorKind(JQ::FBitmap& tree);
// Flattens the tree over white and draws the rectangle of it into the device context at (0, 0);
// false when no tree was given.
bool renderTreeToDC(JQ::WDC& dc, JQ::FBitmap* tree, const BoundRect& rect, bool printing);
// The application's printer colour matching (the printer row of the ICC settings set to ICC):
// the one switch that the settings set and printing reads (1 on, 0 off).
uint8_t& printerColorMatch();
void setPrinterColorMatch(bool on);

enum TreeLayout : int32_t {
    kLayoutDocument = 0,
    kLayoutOtherRoot = 1,
    kLayoutDesign = 2,
    kLayoutNotRoot = 3,
};
TreeLayout classifyTree(JQ::FBitmap& tree);

// The group "Data" of a document tree (child 0 of the root).
JQ::FBitmap* dataGroupOf(JQ::FBitmap& root);
