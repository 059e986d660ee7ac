/*
 * Connects Undo and Redo to the ring in the view's document state. Each worker repeats its update
 * test first, which also rules out a null state before the ring is used.
 */
#include "ui/view/commands/undo_workers.h"

#include "books/pinsel/uzud_pinsel.h"
#include "books/shell/doc_image_state.h"
#include "document/commands/command_answer.h"
#include "ui/view/commands/edit_worker_support.h"
#include "ui/view/zud_view.h"

bool canUndoCommand(CZudView& view) {
    DocImageState* state = view.getDocState();
    return state && (state->undo.canUndo() || commandEngine(view).pendingAid());
}

bool canRedoCommand(CZudView& view) {
    DocImageState* state = view.getDocState();
    return state && state->undo.redoCount() > 0;
}

int undoWorker(CZudView& view) {
    if (!canUndoCommand(view)) return kCommandNotApplicable;
    // A nonzero answer means a pending action was committed, and that alone uses up this Undo.
    if (commandEngine(view).commitAllAids()) return kCommandNotApplicable;
    view.getDocState()->undo.undo();
    return kCommandDone;
}

int redoWorker(CZudView& view) {
    if (!canRedoCommand(view)) return kCommandNotApplicable;
    // The ring shows the wait cursor around the record and keeps its total size.
    view.getDocState()->undo.redo();
    return kCommandDone;
}
