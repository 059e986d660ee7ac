/*
 * Replays offset, size, quarter-turn and mirror records so that one apply serves undo and the next
 * serves redo. Offset and size records swap their values with the bitmap's; a turn record stores
 * the inverse turn, and a mirror record repeats unchanged because a mirror undoes itself. The turn
 * is made on a temporary bitmap whose content is then exchanged with the node's, so pointers to
 * the node stay valid.
 */
#include "engine/tree/undo/undo_geometry.h"

#include <memory>

#include "engine/bitmap/planes/bitmap_cache.h"
#include "engine/bitmap/runtime/jq_err.h"

namespace JQ {

UndoTransforms& undoTransforms() {
    // Both pointers are null until the transform code installs them; all callers get the same
    // object.
    static UndoTransforms transforms;
    return transforms;
}

void FBitmap::UndoOffset::apply(bool /*refresh*/) {
    if (!bitmap) return;
    const IntPoint before = bitmap->offset;
    bitmap->setOffset({x, y}, true);
    x = before.x;
    y = before.y;
}

void FBitmap::UndoOffsetSelection::apply(bool refresh) {
    UndoOffset::apply(refresh);
    if (bitmap && bitmap->root) bitmap->root->broadcastToViews(1);
}

void FBitmap::UndoWidthHeight::apply(bool /*refresh*/) {
    if (!bitmap) return;
    const int32_t w = bitmap->width, h = bitmap->height;
    // Read before setSize, so the stored offset belongs to the state before the whole step.
    const IntPoint before = bitmap->offset;
    bitmap->setSize(width, height);
    if (withOffset) bitmap->setOffset({x, y}, true);
    width = w;
    height = h;
    x = before.x;
    y = before.y;
}

void afterContentExchange(FBitmap& node, int32_t oldWidth, int32_t oldHeight) {
    // A turn of a 40 x 30 image goes on to the resize work; a 64 x 64 one keeps its size and
    // returns.
    if (node.width == oldWidth && node.height == oldHeight) return;
    node.releaseRenderCache();
    delete node.tileCache;
    node.tileCache = nullptr;
    delete node.parentTileCache;
    node.parentTileCache = nullptr;
    for (int32_t i = 0; i < node.views.count; ++i) node.views[i]->onResize();
}

void FBitmap::UndoRot90::apply(bool /*refresh*/) {
    if (!bitmap) return;
    auto* rotate = undoTransforms().createRotated90;
    if (!rotate) throwError(errNoTileBuffer);
    // The outer mask maps 4 back to 0 when there is no turn; a half turn, 2, is its own inverse.
    const int32_t inverse = (4 - (turns & 3)) & 3;  // 1 <-> 3
    std::unique_ptr<FBitmap> turned(rotate(*bitmap, inverse, true));
    turns = inverse;  // kept as it was when the turn fails
    if (!turned) return;
    turned->setOffset(bitmap->offset, true);
    const int32_t w = bitmap->width, h = bitmap->height;
    bitmap->swapContentAndPath(*turned, true);
    afterContentExchange(*bitmap, w, h);
}

void FBitmap::UndoRev::apply(bool /*refresh*/) {
    if (!bitmap) return;
    auto* mirror = undoTransforms().mirror;
    if (!mirror) throwError(errNoTileBuffer);
    mirror(*bitmap, topBottom != 0, leftRight != 0, true);
    delete bitmap->editMask;
    bitmap->editMask = nullptr;
}

}  // namespace JQ
