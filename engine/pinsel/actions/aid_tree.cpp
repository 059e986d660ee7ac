/*
 * Runs edits of a layer's child list as undo steps. start() opens the step, calls the overridden
 * run() and closes the step, so run() can rely on a non-null parent. Add and insert own their
 * child until the tree takes it, then null the pointer so that the destructor deletes nothing.
 */
#include "engine/pinsel/actions/aid_tree.h"

#include "engine/pinsel/actions/action_root.h"
#include "engine/tree/undo/undo_children.h"

namespace JQ::Pinsel {

void AidTree::start(Engine& engine) {
    // Set before the checks, so an action that cannot run also counts as finished.
    finished = true;
    if (!actionRoot(engine) || !parent) return;
    engine.beginUndo(document);
    run(engine);
    engine.endUndo(true);
}

AidTreeAdd::~AidTreeAdd() {
    delete child;
}

void AidTreeAdd::run(Engine& engine) {
    if (!child) return;
    parent->appendChild(child, true);
    child = nullptr;
    engine.addUndo(new FBitmap::UndoChildAdd(parent));
}

AidTreeIns::~AidTreeIns() {
    delete child;
}

void AidTreeIns::run(Engine& engine) {
    // the index may come from a recorded step: one past the end is the last place
    if (!child || index > parent->childCount()) return;
    parent->insertChild(index, child, true);
    child = nullptr;
    engine.addUndo(new FBitmap::UndoChildIns(parent, index));
}

void AidTreeDel::run(Engine& engine) {
    if (index < 0 || index >= parent->childCount()) return;
    // Recorded before the removal, while the index still names this child.
    engine.addUndo(new FBitmap::UndoChildDel(parent, index, parent->child(index)));
    parent->removeChild(index, true);
}

void AidTreeMoveSingle::run(Engine& engine) {
    FBitmap* to = destination ? destination : parent;
    const int32_t a = index;
    int32_t b = destinationIndex;
    if (a < 0 || a >= parent->childCount()) return;
    if (to == parent) {
        if (a == b) return;
        // Taking the child out shifts later places down by one. With A B C D, moving 0 to 2 gives
        // b = 1 and the order B A C D.
        if (b > a) --b;
    }
    const int32_t placesAfterRemoval = to->childCount() - (to == parent ? 1 : 0);
    // Tested before the first change, so a refused move leaves both tree and undo list alone.
    if (b > placesAfterRemoval) return;
    FBitmap* child = parent->child(a);
    auto* removed = new FBitmap::UndoChildDel(parent, a, child);
    removed->owns = 0;  // the tree (or the other record of the pair) owns the child
    engine.addUndo(removed);
    parent->removeChild(a, true);
    if (b < 0)
        to->appendChild(child, true);
    else
        to->insertChild(b, child, true);
    auto* inserted = new FBitmap::UndoChildIns(to, b);
    inserted->owns = 0;
    engine.addUndo(inserted);
}

}  // namespace JQ::Pinsel
