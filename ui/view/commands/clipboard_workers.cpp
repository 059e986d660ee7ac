/*
 * Carries out the clipboard and duplicate commands on the view's engine. Each worker asks the
 * engine's availability test first and answers not applicable when it fails; otherwise it hands a
 * newly made action to runCommandAid. Pasting into a new layer takes two operations, so it wraps
 * them in an undo group that has to be closed on each way out.
 */
#include "ui/view/commands/clipboard_workers.h"

#include "books/pinsel/uzud_pinsel.h"
#include "document/commands/command_answer.h"
#include "engine/pinsel/actions/aid_edit.h"
#include "engine/pinsel/actions/availability.h"
#include "ui/view/commands/edit_worker_support.h"
#include "ui/view/zud_view.h"

namespace JP = JQ::Pinsel;

int cutWorker(CZudView& view) {
    if (!JP::canCut(commandEngine(view))) return kCommandNotApplicable;
    runCommandAid(view, new JP::AidEditCut(view.getDocState(), commandMainWindow()));
    return kCommandDone;
}

int copyWorker(CZudView& view) {
    if (!JP::canCopy(commandEngine(view))) return kCommandNotApplicable;
    runCommandAid(view, new JP::AidEditCopy(view.getDocState(), commandMainWindow()));
    return kCommandDone;
}

int clearWorker(CZudView& view) {
    if (!JP::canClear(commandEngine(view))) return kCommandNotApplicable;
    runCommandAid(view, new JP::AidEditClear(view.getDocState()));
    return kCommandDone;
}

int duplicateWorker(CZudView& view) {
    if (!JP::canDuplicate(commandEngine(view))) return kCommandNotApplicable;
    runCommandAid(view, new JP::AidEditDup(view.getDocState()));
    return kCommandDone;
}

int pasteWorker(CZudView& view, bool intoSelection) {
    if (!JP::canPaste(commandEngine(view), true)) return kCommandNotApplicable;
    // the client centre as the view shows it: a picture smaller than the view is centred in it
    const TmpPoint centre = view.clientToDocF(
        view.deviceToLogical(ViewPoint{view.clientWidth() / 2, view.clientHeight() / 2}));
    // The point is in document coordinates, converted from the middle of the client area, so the
    // paste lands where the user is looking at the current zoom and scroll position.
    runCommandAid(view, new JP::AidEditPaste(view.getDocState(), centre, true, intoSelection,
                                             nullptr, commandMainWindow()));
    return kCommandDone;
}

// The hook is tested as well as the clipboard, so pasteIntoNewLayerWorker can call it without a
// further check.
bool canPasteIntoNewLayer(CZudView& view) {
    return editBookHooks().addNewLayer && JP::canPaste(commandEngine(view), false);
}

int pasteIntoNewLayerWorker(CZudView& view) {
    if (!canPasteIntoNewLayer(view)) return kCommandNotApplicable;
    UZudPinsel& engine = commandEngine(view);
    DocImageState* state = view.getDocState();
    // Opened before the layer is added, so that one undo takes back both the layer and the paste.
    engine.groupUndo(state, true);
    // If no layer was made, nothing is pasted, and the group must still be closed or later edits
    // would fall into it.
    if (editBookHooks().addNewLayer(view) != kCommandDone) {
        engine.groupUndo(state, false);
        return kCommandNotApplicable;
    }
    // The default point goes with a false flag, where pasteWorker passes its computed centre with
    // true.
    runCommandAid(view, new JP::AidEditPaste(state, TmpPoint{}, false, false, nullptr, nullptr));
    engine.groupUndo(state, false);
    return kCommandDone;
}
