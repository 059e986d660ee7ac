/*
 * Forwards the bitmap record's calls to the path record it owns; without one, apply does nothing
 * and no merge happens.
 */
#include "engine/tree/undo/undo_path.h"

namespace JQ {

void FBitmap::UndoPath::apply(bool /*refresh*/) {
    if (pathUndo) pathUndo->apply();
}

bool FBitmap::UndoPath::canAbsorb(UndoBase* later) {
    auto* other = dynamic_cast<UndoPath*>(later);
    return other && pathUndo && pathUndo->canMerge(other->pathUndo.get());
}

void FBitmap::UndoPath::absorb(UndoBase* later) {
    auto* other = dynamic_cast<UndoPath*>(later);
    if (!other || !pathUndo) return;
    // release() gives up ownership first, so deleting later does not free the path change.
    pathUndo->merge(other->pathUndo.release());
    delete other;
}

}  // namespace JQ
