/*
 * Connects the path drafter to the engine in both directions. Input events arrive through the
 * engine's interface and go on to the FStroke base, whose virtual service calls come back here and
 * are passed to the engine. Edit requests become action objects handed to runAid, which owns them
 * from then on and first commits whatever action is running. The engine pointer may be null, in
 * which case services do nothing and objects passed for keeping are deleted.
 */
#include "engine/stroke/drafter/pinsel_drafter.h"

#include "engine/pinsel/engine.h"
#include "engine/pinsel/info.h"
#include "engine/stroke/actions/aid.h"
#include "engine/stroke/commands/cmd.h"
#include "engine/stroke/path_undo.h"
#include "engine/tree/undo/undo_path.h"

namespace JQ::Pinsel {

void PathDrafter::buttonDown(DocImageState* doc, const TmpPoint& p) {
    // The qualified name is needed: both base classes declare this event, and an unqualified call
    // would come back to this override. The other events follow the same pattern.
    FStroke::Drafter::buttonDown(doc, p);
}

void PathDrafter::buttonUp(DocImageState* doc, const TmpPoint& p) {
    FStroke::Drafter::buttonUp(doc, p);
}

void PathDrafter::doubleClick(DocImageState* doc, const TmpPoint& p) {
    FStroke::Drafter::doubleClick(doc, p);
}

void PathDrafter::rightButtonDown(DocImageState* doc, const TmpPoint& p) {
    FStroke::Drafter::rightButtonDown(doc, p);
}

void PathDrafter::rightButtonUp(DocImageState* doc, const TmpPoint& p) {
    FStroke::Drafter::rightButtonUp(doc, p);
}

void PathDrafter::mouseMove(DocImageState* doc, const TmpPoint& p) {
    FStroke::Drafter::mouseMove(doc, p);
}

void PathDrafter::keyDown(DocImageState* doc, int32_t key, int32_t repeat) {
    FStroke::Drafter::keyDown(doc, key, repeat);
}

// The engine's form of the event carries a repeat count, which the path drafter has no use for;
// both forms end in the same base method.
void PathDrafter::keyUp(DocImageState* doc, int32_t key, int32_t /*repeat*/) {
    FStroke::Drafter::keyUp(doc, key);
}

void PathDrafter::keyUp(DocImageState* doc, int32_t key) {
    FStroke::Drafter::keyUp(doc, key);
}

void PathDrafter::idle(DocImageState* doc) {
    FStroke::Drafter::idle(doc);
}

void PathDrafter::timer(DocImageState* doc) {
    FStroke::Drafter::timer(doc);
}

void PathDrafter::setPathCommand(FStroke::Cmd* next) {
    // The old command is deactivated while it is still the current one, and the new one is
    // installed before it is activated. Neither is deleted here, and null leaves the drafter
    // without a command.
    if (command) command->deactivate();
    command = next;
    if (command) command->activate();
    setCursorShape(1);
}

void PathDrafter::setGrid(float gx, float gy, bool snap) {
    // snapToGrid divides by both steps, so they must not be zero while snap is on.
    gridStepX = gx;
    gridStepY = gy;
    snapOn = snap;
}

void PathDrafter::moveSelection(DocImageState* doc, float dx, float dy) {
    // If the path is missing or not editable, runAid deletes the action unstarted, so no check is
    // needed here or in the edit methods below.
    runAid(new FStroke::AidMove(doc, {dx, dy}));
}

void PathDrafter::editCopy(DocImageState* doc) {
    runAid(new FStroke::AidEditCopy(doc));
}

void PathDrafter::editCut(DocImageState* doc) {
    runAid(new FStroke::AidEditCut(doc));
}

void PathDrafter::editClear(DocImageState* doc) {
    runAid(new FStroke::AidEditClear(doc));
}

void PathDrafter::editPaste(DocImageState* doc) {
    runAid(new FStroke::AidEditPaste(doc));
}

void PathDrafter::editDuplicate(DocImageState* doc) {
    runAid(new FStroke::AidEditDup(doc));
}

void PathDrafter::setCursorShape(int32_t shape) {
    if (shape < 0 || shape > 5 || !engine) return;
    // Shapes 0 and 1 give cursorNone; 2 to 5 map to the consecutive ids 1026 to 1029. Other values
    // leave the cursor unchanged.
    const int32_t id = shape <= 1 ? cursorNone : cursorPathMove + (shape - 2);
    engine->setCursor(id, slotCommand);
}

bool PathDrafter::askTextAttributes(Array<FStroke::Attr*>& attributes) {
    // Without an engine the answer is false, which makes reEditText stop before it changes
    // anything.
    return engine && engine->editTextAttributes(&attributes);
}

void PathDrafter::commitUndo(DocImageState* doc, FStroke::UndoAry* list) {
    if (!engine) {
        // endUndo has already given up the group, so it must be freed here when there is no engine
        // to take it.
        delete list;
        return;
    }
    engine->beginUndo(doc);
    // The whole path group travels as one record inside an engine undo step, so all its changes
    // are undone together.
    engine->addUndo(new FBitmap::UndoPath(list));
    engine->endUndo(true);
}

void PathDrafter::capturePointer(DocImageState* doc) {
    if (engine) engine->capturePointer(doc, 0);
}

void PathDrafter::releasePointer(DocImageState* doc) {
    if (engine) engine->releasePointer(doc, 0);
}

void PathDrafter::clearReadouts() {
    if (engine) engine->clearInfo();
}

void PathDrafter::setReadout(Info* info) {
    if (engine)
        engine->setInfo(info);
    else
        delete info;
}

void PathDrafter::setPointReadout(const TmpPoint& p, int32_t kind) {
    if (engine) engine->setInfoPoint(p.x, p.y, kind);
}

void PathDrafter::setPointReadout(const TmpPoint& p) {
    // Kind 4 is the pointer position, the default when the caller names no kind.
    setPointReadout(p, 4);
}

namespace {

Pinsel::Drafter* pathDrafterMaker(Engine& engine) {
    return new PathDrafter(&engine);
}

}  // namespace

void installPathDrafter() {
    installDrafterMaker(pathDrafterMaker);
}

}  // namespace JQ::Pinsel
