// The drafter's event forwarding, services, undo group and action runner.

#include "engine/stroke/drafter/drafter.h"

#include <cmath>

#include "engine/bitmap/node/stroke_view.h"
#include "engine/pinsel/info.h"
#include "engine/stroke/actions/aid.h"
#include "engine/stroke/commands/cmd.h"
#include "engine/stroke/path_undo.h"

namespace JQ::FStroke {

Drafter::~Drafter() {
    clearClipboard();
    // A group still open here is dropped, not committed: during destruction a virtual commitUndo
    // would reach this class's version and never a host's override.
    delete undoGroup;
    delete action;
}

// --- events ---

void Drafter::buttonDown(DocImageState* doc, const TmpPoint& p) {
    if (!editablePath() || !command) return;
    // The sets are brought up to date before the command runs, because it may ask the path which
    // points and segments are selected.
    refreshSelectionSets();
    command->buttonDown(doc, *this, p);
}

void Drafter::buttonUp(DocImageState* doc, const TmpPoint& p) {
    if (!editablePath() || !command) return;
    refreshSelectionSets();
    command->buttonUp(doc, *this, p);
}

void Drafter::doubleClick(DocImageState* doc, const TmpPoint& p) {
    if (!editablePath() || !command) return;
    refreshSelectionSets();
    command->doubleClick(doc, *this, p);
}

void Drafter::mouseMove(DocImageState* doc, const TmpPoint& p) {
    if (!editablePath()) return;
    // Stored before the command check, since keyDown and keyUp replay a move at this point and
    // need the latest position even if a command is set later.
    lastPoint = p;
    if (!command) return;
    refreshSelectionSets();
    command->mouseMove(doc, *this, p);
}

void Drafter::rightButtonDown(DocImageState* doc, const TmpPoint& p) {
    if (editablePath() && command) command->rightButtonDown(doc, *this, p);
}

void Drafter::rightButtonUp(DocImageState* doc, const TmpPoint& p) {
    if (editablePath() && command) command->rightButtonUp(doc, *this, p);
}

void Drafter::rightDoubleClick(DocImageState* doc, const TmpPoint& p) {
    if (editablePath() && command) command->rightDoubleClick(doc, *this, p);
}

void Drafter::timer(DocImageState* doc) {
    if (editablePath() && command) command->timer(doc, *this);
}

void Drafter::idle(DocImageState* doc) {
    if (editablePath() && command) command->idle(doc, *this);
}

void Drafter::keyDown(DocImageState* doc, int32_t key, int32_t repeat) {
    if (!editablePath()) return;
    // The modifier bits change before the command hears of the key, so it already sees the new
    // state in both keyDown and the mouseMove that follows.
    if (key == keyShift) modifiers |= modShift;
    if (key == keyControl) modifiers |= modControl;
    if (command) command->keyDown(doc, *this, key, repeat);
    mouseMove(doc, lastPoint);
}

void Drafter::keyUp(DocImageState* doc, int32_t key) {
    if (!editablePath()) return;
    if (key == keyShift) modifiers &= static_cast<uint8_t>(~modShift);
    if (key == keyControl) modifiers &= static_cast<uint8_t>(~modControl);
    if (command) command->keyUp(doc, *this, key);
    mouseMove(doc, lastPoint);
}

// --- services ---

void Drafter::commitUndo(DocImageState* /*doc*/, UndoAry* list) {
    delete list;
}

void Drafter::setReadout(Pinsel::Info* info) {
    delete info;
}

// At most one action is held at a time. The order matters: the command is interrupted first, then
// the previous action is committed and deleted, and only then does the new one start on the
// settled path. A null argument just retires the running action.
void Drafter::runAid(Aid* newAction) {
    if (!editablePath()) {
        // Nobody else holds the action: it is neither started nor kept.
        delete newAction;
        return;
    }
    if (command) command->interrupt(*this);
    if (action) {
        action->commit(*this);
        delete action;
        action = nullptr;
    }
    action = newAction;
    if (!action) return;
    refreshSelectionSets();
    action->start(*this);
    // An action that is not finished after start stays in the field until the next runAid commits
    // it or the destructor deletes it.
    if (action->isFinished()) {
        action->commit(*this);
        delete action;
        action = nullptr;
    }
}

// Only the outermost level creates the group; nested levels raise the depth and add to the same
// one. The document of the latest call is the one commitUndo receives.
void Drafter::beginUndo(DocImageState* doc) {
    if (undoDepth == 0) undoGroup = new UndoAry();
    ++undoDepth;
    undoDocument = doc;
}

void Drafter::addUndo(Undo* record) {
    if (!record) return;
    if (!undoGroup) {
        delete record;
        return;
    }
    undoGroup->add(record);
}

// With depth 2 the first call only lowers it to 1; the second reaches 0 and closes the group. An
// unmatched call does nothing.
void Drafter::endUndo() {
    if (undoDepth <= 0) return;
    if (--undoDepth > 0 || !undoGroup) return;
    UndoAry* group = undoGroup;
    // The field is cleared before the commit, so the drafter no longer refers to a group that
    // commitUndo takes over. A group without records is deleted and makes no undo step.
    undoGroup = nullptr;
    if (group->count > 0)
        commitUndo(undoDocument, group);
    else
        delete group;
}

void Drafter::insert(Base* object, bool withUndo) {
    if (!path || !object) return;
    addUndo(path->insert(object, withUndo, true));
}

void Drafter::showOutline(GStroke* outline, bool deleteIt) {
    if (!outline) return;
    if (path) path->showOutline(*outline);
    if (deleteIt) delete outline;
}

void Drafter::showOutlines(Array<GStroke*>& outlines, bool deleteThem) {
    // Each outline is shown without deletion and the whole list is freed afterwards; clearing it
    // leaves the caller no dangling pointers.
    for (GStroke* o : outlines) showOutline(o, false);
    if (!deleteThem) return;
    for (GStroke* o : outlines) delete o;
    outlines.clear();
}

float Drafter::viewScale() const {
    return view ? static_cast<float>(view->scale) : 1.0f;
}

bool Drafter::snapToGrid(TmpPoint& p) const {
    if (!snapOn) return false;
    // With a step of 10, 14 gives trunc(1.9) = 1 and lands on 10, while 15 gives trunc(2.0) = 2
    // and lands on 20. The steps are divisors and must not be zero.
    p.x = gridStepX * std::trunc((p.x + gridStepX * 0.5f) / gridStepX);
    p.y = gridStepY * std::trunc((p.y + gridStepY * 0.5f) / gridStepY);
    return true;
}

bool Drafter::hasSelection() const {
    return path && path->active.count > 0;
}

void Drafter::refreshSelectionSets() {
    if (!path || !path->guidesDirty) return;
    path->rebuildSelectionSets();
    path->guidesDirty = 1;
}

// The caller must have checked path. The record is always requested and then kept or deleted here;
// to be kept it also needs an open undo group, because addUndo deletes it otherwise.
void Drafter::emptySelection(bool withUndo) {
    Undo* record = path->deactivateAll(true);
    if (withUndo)
        addUndo(record);
    else
        delete record;
}

}  // namespace JQ::FStroke
