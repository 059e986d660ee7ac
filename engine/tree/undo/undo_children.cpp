/*
 * Puts a child layer into its parent or takes it out, flipping the held state each time so that
 * the next apply does the reverse.
 */
#include "engine/tree/undo/undo_children.h"

#include "engine/tree/undo/pack_tree.h"

namespace JQ {

FBitmap::UndoChildBase::~UndoChildBase() {
    if (owns && held) delete child;
}

void FBitmap::UndoChildBase::apply(bool /*refresh*/) {
    if (!parent) return;
    if (held) {
        if (index < 0 || index >= parent->childCount()) {
            parent->appendChild(child, true);
        } else {
            parent->insertChild(index, child, true);
        }
        // The parent has the child now; clearing the held state keeps the destructor from deleting
        // a live layer.
        child = nullptr;
        held = 0;
        return;
    }
    // Index -1 with three children takes child 2; with no children it stays -1 and nothing
    // happens.
    const int32_t at = index < 0 ? parent->childCount() - 1 : index;
    if (at < 0 || at >= parent->childCount()) return;
    child = parent->child(at);
    parent->removeChild(at, true);
    held = 1;
}

void FBitmap::UndoChildBase::discardData() {
    if (owns && held) delete child;
    child = nullptr;
    held = 0;
}

int32_t FBitmap::UndoChildBase::memorySize() {
    const int64_t heldBytes = owns && held && child ? child->memoryFootprint(true) : 0;
    return static_cast<int32_t>(24 + heldBytes);
}

void FBitmap::UndoChildBase::packData() {
    if (held && child) packTree(*child);
}

}  // namespace JQ
