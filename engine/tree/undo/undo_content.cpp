/*
 * Swaps a layer's content with the saved one, so the saved bitmap then holds what the layer had
 * and the next apply brings it back.
 */
#include "engine/tree/undo/undo_content.h"

#include "engine/tree/undo/pack_tree.h"
#include "engine/tree/undo/undo_geometry.h"

namespace JQ {

void FBitmap::UndoSwapContent::apply(bool /*refresh*/) {
    if (!layer || !saved) return;
    // Taken before the swap, which may change the layer's size; the follow-up step is given the
    // old one.
    const int32_t w = layer->width, h = layer->height;
    layer->swapContentAndPath(*saved, true);
    afterContentExchange(*layer, w, h);
    if (refreshViews && layer->root) layer->root->broadcastToViews(1);
}

int32_t FBitmap::UndoSwapContent::memorySize() {
    return saved ? static_cast<int32_t>(saved->memoryFootprint(true)) : 0;
}

void FBitmap::UndoSwapContent::packData() {
    if (saved) packTree(*saved);
}

}  // namespace JQ
