/*
 * Runs the rotation or the mirroring as one engine action on the document's state. The size kept
 * in the info is refreshed after the action, since before it the state still has the old one.
 */
#include "document/commands/doc_turn_commands.h"

#include "document/commands/command_answer.h"
#include "document/commands/command_wait.h"
#include "document/commands/doc_command_support.h"
#include "document/doc_host.h"
#include "document/zud_doc.h"
#include "engine/pinsel/actions/aid_document.h"
#include "engine/pinsel/engine.h"

namespace {

// The info has its own copy of the size, which would keep the old width and height after a quarter
// turn.
void refreshTurnedSize(CZudDoc& doc) {
    doc.state.info.width = doc.state.getWidth();
    doc.state.info.height = doc.state.getHeight();
}

}  // namespace

int runDocRotate(CZudDoc& doc, int32_t quarterTurns) {
    if (!engineHasDocument()) return kCommandNotApplicable;
    CommandWait wait;
    docEngine()->runAid(new JQ::Pinsel::AidDocRot90(&doc.state, quarterTurns), 0);
    refreshTurnedSize(doc);
    // A half turn leaves 640 by 480 as it is, so the views need no new layout.
    if (quarterTurns != 2)
        if (auto* tell = docHost().tellViews) tell(doc.state, DocViewEvent::imageChanged);
    return kCommandDone;
}

int runDocFlip(CZudDoc& doc, bool topBottom, bool leftRight) {
    if (!engineHasDocument()) return kCommandNotApplicable;
    CommandWait wait;
    docEngine()->runAid(new JQ::Pinsel::AidDocRev(&doc.state, topBottom, leftRight), 0);
    refreshTurnedSize(doc);
    return kCommandDone;
}
