/*
 * Turns the selection into a float on a new layer, or composites it into a display mask. Both
 * workers copy the selection first, let a hook from editBookHooks() add the layer or mask where
 * one is needed, apply the copy, and deselect last. All of this sits between groupUndo(state,
 * true) and groupUndo(state, false), so one Undo takes back the whole command. Each exit after the
 * group is opened has to close it again. The update tests also check that the needed hook or
 * dialog is installed.
 */
#include "ui/view/commands/select_to_layer.h"

#include <memory>

#include "app/dialog_params/select_new_mask_params.h"
#include "books/pinsel/uzud_pinsel.h"
#include "document/commands/command_answer.h"
#include "document/doc_host.h"
#include "document/zud_doc_image_state.h"
#include "engine/pinsel/actions/aid_edit.h"
#include "engine/pinsel/actions/aid_selection.h"
#include "engine/pinsel/actions/availability.h"
#include "engine/tree/ops/transfer.h"
#include "engine/tree/undo/undo_content.h"
#include "ui/view/commands/dialog_worker.h"
#include "ui/view/commands/edit_worker_support.h"
#include "ui/view/zud_view.h"

namespace JP = JQ::Pinsel;

namespace {

// Compose modes passed to JQ::composeFrom: replace for a new mask or the dialog's default, add
// when its choice is 1.
constexpr int32_t kMaskReplace = 1;
constexpr int32_t kMaskAdd = 7;

bool selectionCopyOffered(CZudView& view) {
    return !pathToolCurrent() && JP::canCopySelectionImage(commandEngine(view));
}

// Composites the selection into the mask as one recorded change, so that Undo restores the mask:
// the record keeps the mask as it was and exchanges it back.
void composeIntoMask(JP::Engine& engine, DocImageState* state, JQ::FBitmap& mask,
                     JQ::FBitmap& selection, int32_t mode) {
    // The earlier state has to be complete before composeFrom writes into the mask: attributes
    // here, then the offset, then the pixels.
    std::unique_ptr<JQ::FBitmap> before(
        mask.copyWithAttributes(mask.width, mask.height, mask.tag, false));
    before->offset = mask.offset;
    before->copyPixelsFrom(mask);
    JQ::composeFrom(mask, mode, selection, false);
    engine.beginUndo(state);
    // release() hands the earlier copy to the undo record. The record also keeps the mask's
    // address, so the mask must stay where it is while the step can be undone.
    engine.addUndo(new JQ::FBitmap::UndoSwapContent(&mask, before.release(), true));
    engine.endUndo(true);
}

// Makes the remembered layer and channel current again once the books have moved them.
void selectRemembered(DocImageState* state, int32_t layer, int32_t channel) {
    // A state of another class has no layer or channel to go back to, and the call does nothing.
    if (auto* doc = dynamic_cast<ZudDocImageState*>(state)) doc->selectLayer(layer, channel);
}

}  // namespace

bool canSelectionToNewLayer(CZudView& view) {
    return editBookHooks().addNewLayer && selectionCopyOffered(view);
}

int selectionToNewLayerWorker(CZudView& view) {
    UZudPinsel& engine = commandEngine(view);
    // The hook is tested here as well as in the update test, since playback calls a worker without
    // asking whether its command is enabled.
    if (!JP::canSelectionOpOrPath(engine) || !editBookHooks().addNewLayer)
        return kCommandNotApplicable;
    ViewWaitCursor wait(view);
    DocImageState* state = view.getDocState();
    // Taken before the layer is added, because the float below is set on whatever engine.target is
    // by then.
    std::unique_ptr<JQ::FBitmap> copy(engine.takeSelectionContent(state, false, true, true));
    // Nothing has been opened or changed yet, so an empty result can leave without closing an undo
    // group. The message appears where the host installed showStop.
    if (!copy) {
        if (docHost().showStop) docHost().showStop(kNothingSelectedText, kNothingSelectedTitle);
        return kCommandNotApplicable;
    }
    engine.groupUndo(state, true);
    if (editBookHooks().addNewLayer(view) != kCommandDone) {
        engine.groupUndo(state, false);
        return kCommandNotApplicable;
    }
    // engine.target is read after addNewLayer, so the float lands on the layer that is current
    // then; release() passes the copy to the action.
    runCommandAid(view, new JP::AidSetFloat(state, engine.target, copy.release(), 0));
    runCommandAid(view, new JP::AidSelectionOff(state, 0, false));
    engine.groupUndo(state, false);
    return kCommandDone;
}

bool canSelectionToMask(CZudView& view) {
    if (!selectionCopyOffered(view)) return false;
    // Two routes with different needs: an existing mask needs the dialog that asks between
    // replacing and adding, a missing one needs the hook that creates it.
    const JQ::FBitmap* target = commandEngine(view).target;
    return target && target->mask ? hasViewDialogRunner(SelectNewMaskParams::kTemplateId)
                                  : static_cast<bool>(editBookHooks().addMask);
}

int selectionToMaskWorker(CZudView& view) {
    UZudPinsel& engine = commandEngine(view);
    if (!JP::canSelectionOpOrPath(engine) || !engine.target) return kCommandNotApplicable;
    DocImageState* state = view.getDocState();
    auto* doc = dynamic_cast<ZudDocImageState*>(state);
    // Remembered before anything runs, for selectRemembered at the end; -1 stands in when the
    // state is not a ZudDocImageState, and is then not used.
    const int32_t layer = doc ? doc->currentLayer : -1;
    const int32_t channel = doc ? doc->currentChannel : -1;
    if (JQ::FBitmap* mask = engine.target->mask) {
        // a plain question: it opens on replacing each time and keeps no settings
        SelectNewMaskParams params;
        if (!showViewDialog(view, SelectNewMaskParams::kTemplateId, params))
            return kCommandNotApplicable;
        // one undo step with the deselection: a mask change left outside the ring could not be
        // undone
        engine.groupUndo(state, true);
        // Without a copy the mask stays as it is, but the deselection still runs and the group is
        // still closed.
        std::unique_ptr<JQ::FBitmap> copy(engine.copySelectionMask());
        if (copy)
            composeIntoMask(engine, state, *mask, *copy,
                            params.choice == 1 ? kMaskAdd : kMaskReplace);
        copy.reset();
        selectRemembered(state, layer, channel);
        runCommandAid(view, new JP::AidSelectionOff(state, 0, false));
        engine.groupUndo(state, false);
        return kCommandDone;
    }
    if (!editBookHooks().addMask) return kCommandNotApplicable;
    engine.groupUndo(state, true);
    // The copy comes before addMask, so that adding the mask cannot affect what is composited.
    std::unique_ptr<JQ::FBitmap> copy(engine.copySelectionMask());
    editBookHooks().addMask(view);
    // The target is looked up again because addMask may have changed it or added no mask. A new
    // mask has nothing worth keeping, so the mode is replace.
    if (copy && engine.target && engine.target->mask)
        composeIntoMask(engine, state, *engine.target->mask, *copy, kMaskReplace);
    copy.reset();
    selectRemembered(state, layer, channel);
    runCommandAid(view, new JP::AidSelectionOff(state, 0, false));
    engine.groupUndo(state, false);
    return kCommandDone;
}
