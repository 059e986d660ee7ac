/*
 * Carries out one-shot edits, the fill and the float set-up, all completed within start. AidEdit
 * and AidCompose call the subclass's run and then set finished, leaving the work to the engine.
 * AidFloat instead calls run for each float that qualifies, between one beginUndo and endUndo,
 * while AidSetFloat builds its undo group itself from a nested action and its own two records.
 */
#include "engine/pinsel/actions/aid_edit.h"

#include "engine/bitmap/runtime/jq_err.h"
#include "engine/pinsel/actions/action_root.h"
#include "engine/pinsel/actions/aid_selection.h"
#include "engine/tree/undo/undo_children.h"
#include "engine/tree/undo/undo_edit_list.h"

namespace JQ::Pinsel {

void AidEdit::start(Engine& engine) {
    run(engine);
    finished = true;
}

void AidEditCut::run(Engine& engine) {
    engine.cut(document, window);
}

void AidEditCopy::run(Engine& engine) {
    engine.copy(document, window);
}

void AidEditClear::run(Engine& engine) {
    engine.clear(document, false);
}

void AidEditPaste::run(Engine& engine) {
    engine.paste(document, usePosition ? &position : nullptr, window, keepShape, bitmap);
}

void AidEditDup::run(Engine& engine) {
    engine.duplicate(document);
}

void AidCompose::start(Engine& engine) {
    run(engine);
    finished = true;
}

void AidFill::run(Engine& engine) {
    engine.runCompose(document, engine.defaultCompose, nullptr);
}

// Non-null only if start never inserted the bitmap; start clears the field, so a bitmap that is in
// the tree is not deleted here.
AidSetFloat::~AidSetFloat() {
    delete floatBitmap;
}

void AidSetFloat::start(Engine& engine) {
    FBitmapRoot* r = layerRoot(layer);
    if (!r || !floatBitmap) {
        finished = true;
        return;
    }
    engine.beginUndo(document);
    // finished only at the end: the nested start retires every finished action above the
    // running one, and this one must not be among them yet
    engine.startAid(new AidSelectionOff(document, channel, false), 0);
    // Ownership passes to the layer, so the field is emptied before the insertion.
    FBitmap* lifted = floatBitmap;
    floatBitmap = nullptr;
    const int32_t index = Engine::addAsFirstChild(*layer, lifted);
    r->addToEditList(lifted, true);
    FBitmap* const one[] = {lifted};
    engine.addUndo(new FBitmap::UndoActiveChild(r, one, true));
    engine.addUndo(new FBitmap::UndoChildIns(layer, index));
    engine.endUndo(true);
    finished = true;
}

void AidFloat::start(Engine& engine) {
    // Set before the root check so that the early return also leaves the action finished.
    finished = true;
    FBitmapRoot* r = actionRoot(engine);
    if (!r) return;
    engine.beginUndo(document);
    try {
        for (int32_t i = 0; i < r->editList.count; ++i) {
            FBitmap* f = r->editList[i];
            if (!f || !f->visible || !f->opequePlane || !f->opequePlane->visible) continue;
            run(engine, *f, *f->opequePlane);
        }
    } catch (Err) {
        // the floats already handled keep their changes in the group
    }
    engine.endUndo(true);
}

}  // namespace JQ::Pinsel
