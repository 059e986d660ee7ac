/*
 * Switches edit list membership or moves the edited layers, keeping in each record the state that
 * tells the next apply which way to go.
 */
#include "engine/tree/undo/undo_edit_list.h"

#include "engine/tree/root/fbitmap_root.h"

namespace JQ {

FBitmap::UndoActiveChild::UndoActiveChild(FBitmapRoot* r, std::span<FBitmap* const> members,
                                          bool isInList)
    : root(r), inList(isInList ? 1 : 0) {
    for (FBitmap* layer : members) layers.add(layer);
}

void FBitmap::UndoActiveChild::apply(bool /*refresh*/) {
    if (!root) return;
    if (inList) {
        for (FBitmap* layer : layers) root->removeFromEditList(layer);
        inList = 0;
    } else {
        for (FBitmap* layer : layers) root->addToEditList(layer, false);
        inList = 1;
    }
}

void FBitmap::UndoActiveChildMove::apply(bool /*refresh*/) {
    if (!root) return;
    // Flipped before use: a recorded dx of 5 moves the layers by -5, and the next apply by 5
    // again.
    dx = -dx;
    dy = -dy;
    root->moveEditedLayers({dx, dy}, true);
}

}  // namespace JQ
