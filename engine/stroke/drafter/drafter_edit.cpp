// The drafter's Edit operations on the active path: selection, clipboard, clear, paste,
// duplicate and move. Each opens one level of the undo group, so nested calls end in one step.

#include "engine/stroke/drafter/drafter.h"
#include "engine/stroke/path_ops.h"
#include "engine/stroke/path_undo.h"

namespace JQ::FStroke {

namespace {

// Inserts the objects in order with undo, selects them all and records that selection.
void editPutDown(Drafter& d, const Array<Base*>& objects) {
    for (Base* o : objects) d.insert(o, true);
    // One record stands for the whole selection, so the results of the single activate calls are
    // deleted.
    auto all = std::make_unique<UndoActiveAll>(d.path, true);
    for (Base* o : objects) {
        delete d.path->activate(o, false, true);
        all->objects.add(o);
    }
    d.addUndo(all.release());
}

}  // namespace

void Drafter::selectAll(DocImageState* doc, bool withUndo) {
    if (!path) return;
    beginUndo(doc);
    emptySelection(withUndo);
    auto all = std::make_unique<UndoActiveAll>(path, true);
    // Only segments are collected, not points. Activation waits until the walk over the path has
    // ended.
    path->forEach([&](Base* o) {
        if (o->isUnit()) all->objects.add(o);
    });
    for (Base* o : all->objects) delete path->activate(o, false, true);
    // release hands the record to the group; if the path has no segments, the unique_ptr frees it
    // instead.
    if (all->objects.count > 0) addUndo(all.release());
    endUndo();
}

void Drafter::selectNone(DocImageState* doc, bool withUndo) {
    if (!path) return;
    beginUndo(doc);
    emptySelection(withUndo);
    endUndo();
}

bool Drafter::canPaste() const {
    // The stamp ties the clipboard to the layerPath value it was copied under; with another value
    // active, pasting is refused although the clipboard is filled.
    return path && clipboard.count > 0 && clipboardStamp == path->layerPath;
}

void Drafter::copy() {
    if (!path) return;
    clearClipboard();
    refreshSelectionSets();
    path->copySelectedUnits(clipboard);
    clipboardStamp = path->layerPath;
}

void Drafter::clearClipboard() {
    for (Base* o : clipboard) delete o;
    clipboard.clear();
}

void Drafter::clear(DocImageState* doc, bool withUndo) {
    if (!path) return;
    refreshSelectionSets();
    // Both lists are copied because emptySelection changes the path's own lists before the loops
    // below use them.
    const Array<Base*> removed = path->active;
    const Array<Base*> chains = path->chainUnits;
    beginUndo(doc);
    emptySelection(withUndo);
    for (Base* o : removed)
        if (o->live) addUndo(path->removeCascade(o, withUndo, true));  // not gone with another
    auto rest = std::make_unique<UndoActiveAll>(path, true);
    // Segments of the touched chains that outlived the removal become the new selection, so a
    // second clear continues with the rest of the chain.
    for (Base* s : chains) {
        if (!s->live) continue;
        delete path->activate(s, false, true);
        rest->objects.add(s);
    }
    if (rest->objects.count > 0) addUndo(rest.release());
    endUndo();
}

void Drafter::cut(DocImageState* doc, bool withUndo) {
    // Copying has to come first, while the selected objects are still in the path. It adds no undo
    // record, so the cut is the single step made by clear.
    copy();
    clear(doc, withUndo);
}

void Drafter::paste(DocImageState* doc, bool /*withUndo*/) {
    if (!canPaste()) return;
    Array<Base*> segments;
    for (Base* o : clipboard)
        if (o->isUnit()) segments.add(o);
    Array<Base*> copies;
    // The clipboard's clones are copied again rather than inserted, so they stay owned by the
    // clipboard and can be pasted repeatedly.
    copySegments(segments, copies);
    if (copies.count == 0) return;
    beginUndo(doc);
    emptySelection(true);
    editPutDown(*this, copies);
    endUndo();
}

void Drafter::duplicate(DocImageState* doc, bool /*withUndo*/) {
    if (!path) return;
    refreshSelectionSets();
    Array<Base*> copies;
    path->copySelectedUnits(copies);
    if (copies.count == 0) return;
    beginUndo(doc);
    emptySelection(true);
    // Only the points are shifted, (100, 40) to (116, 56) for example; segments hold pointers to
    // their points and follow. This happens before insertion, so it needs no move record of its
    // own.
    for (Base* o : copies)
        if (o->isPt()) {
            auto* p = static_cast<Pt*>(o);
            p->setPosition(p->position() + TmpPoint{duplicateOffset, duplicateOffset}, false);
        }
    editPutDown(*this, copies);
    endUndo();
}

void Drafter::moveSelected(DocImageState* doc, const TmpPoint& offset, bool withUndo) {
    if (!path) return;
    beginUndo(doc);
    // The record is made before the points move. Without it the group stays empty, and endUndo
    // deletes it if no outer level added anything.
    if (withUndo) addUndo(new UndoMove(path, offset));
    path->moveActive(offset);
    path->invalidateViews(true);
    endUndo();
}

}  // namespace JQ::FStroke
