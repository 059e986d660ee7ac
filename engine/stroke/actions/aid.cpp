/*
 * Performs path edits in a single call: start hands the action's document to a drafter operation
 * and sets finished before returning, so an action holds no state between calls and leaves
 * dragging false.
 */
#include "engine/stroke/actions/aid.h"

#include "engine/stroke/drafter/drafter.h"
#include "engine/stroke/path_undo.h"

namespace JQ::FStroke {

void AidEditCopy::start(Drafter& drafter) {
    drafter.copy();
    finished = true;
}

void AidEditDup::start(Drafter& drafter) {
    drafter.duplicate(document, true);
    finished = true;
}

void AidEditClear::start(Drafter& drafter) {
    drafter.clear(document, true);
    finished = true;
}

void AidEditCut::start(Drafter& drafter) {
    drafter.cut(document, true);
    finished = true;
}

void AidEditPaste::start(Drafter& drafter) {
    drafter.paste(document, true);
    finished = true;
}

void AidMove::start(Drafter& drafter) {
    drafter.moveSelected(document, offset, true);
    finished = true;
}

void AidEditSelectAll::start(Drafter& drafter) {
    drafter.selectAll(document, true);
    finished = true;
}

void AidEditSelectOff::start(Drafter& drafter) {
    drafter.selectNone(document, true);
    finished = true;
}

void AidConnect::start(Drafter& drafter) {
    drafter.connect(false, document, curve);
    finished = true;
}

void AidModify::start(Drafter& drafter) {
    // Without an active path the transform is skipped, yet the action still finishes, so its owner
    // is not left waiting on it.
    if (drafter.path) {
        drafter.refreshSelectionSets();
        drafter.beginUndo(document);
        // transform changes the path and returns its undo record, which has to be added while the
        // step opened by beginUndo is still open.
        drafter.addUndo(drafter.path->transform(true, flipX, flipY, scaleX, scaleY, angle, nullptr,
                                                nullptr, true, true));
        drafter.endUndo();
    }
    finished = true;
}

}  // namespace JQ::FStroke
