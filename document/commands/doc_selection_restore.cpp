/*
 * Duplicates the selection kept in the document's state and hands the duplicate to the engine
 * inside a swap action.
 */
#include "document/commands/doc_selection_restore.h"

#include "document/commands/command_answer.h"
#include "document/commands/command_wait.h"
#include "document/commands/doc_command_support.h"
#include "document/zud_doc.h"
#include "engine/pinsel/actions/aid_selection.h"
#include "engine/pinsel/actions/availability.h"
#include "engine/pinsel/engine.h"
#include "engine/tree/multi/node_duplicate.h"

int runRestoreSelection(CZudDoc& doc) {
    if (!docViewReady(doc) || !doc.state.savedSelection) return kCommandNotApplicable;
    JQ::Pinsel::Engine* engine = docEngine();
    // No engine, or a target that cannot be edited, answers done with nothing changed; a view that
    // is not ready, no kept selection or a failed duplicate answers not applicable.
    if (!engine || !JQ::Pinsel::canEditWithTarget(*engine)) return kCommandDone;
    const CommandWait wait(false);
    JQ::FBitmap* copy = nullptr;
    try {
        copy = JQ::duplicate(*doc.state.savedSelection, true);
    } catch (const JQ::Err&) {
        return kCommandNotApplicable;
    }
    if (!copy) return kCommandNotApplicable;
    engine->runAid(new JQ::Pinsel::AidSelectionSwap(&doc.state, 0, false, copy), 0);
    return kCommandDone;
}
