/*
 * Routes pointer, key, idle and timer events to the pending edit action if there is one, otherwise
 * to the current command, with the drafter following the command. Each event runs in a frame that
 * may redirect the target to a float, catches Err, and puts the target and busy displays back.
 * Edit actions are stacked on the root, and undo records gather in nested groups whose outermost
 * list goes to commitUndo. Compositors run as begin, apply, end, while progress and busy displays
 * count their nesting so that only the outermost level opens and closes them.
 */
#include "engine/pinsel/engine.h"

#include <cmath>

#include "engine/bitmap/runtime/jq_err.h"
#include "engine/bitmap/runtime/jq_global.h"
#include "engine/pinsel/aid.h"
#include "engine/pinsel/cmd.h"
#include "engine/pinsel/compose.h"
#include "engine/pinsel/compose_bitmap.h"
#include "engine/pinsel/compose_erase.h"
#include "engine/pinsel/drafter.h"
#include "engine/pinsel/info.h"
#include "engine/pinsel/pointer_math.h"
#include "engine/tree/root/fbitmap_root.h"
#include "engine/tree/undo/undo_list.h"

namespace JQ::Pinsel {

namespace {

// The two default compositors every engine starts with, made on the first construction.
Compose* engineSharedBitmapCompose() {
    // One object serves all engines, so a setting changed on it is seen by each engine that still
    // uses the default.
    static ComposeBitmap shared;
    return &shared;
}
Compose* engineSharedEraseCompose() {
    static ComposeErase shared;
    return &shared;
}

// Without an environment Caps Lock counts as off, which the inverted setting turns into on.
bool engineCapsOn(uint8_t inverted) {
    JQGlobal::Env* env = JQGlobal::environment();
    const bool caps = env ? env->capsLock() : false;
    return inverted ? !caps : caps;
}

}  // namespace

// The layer and the command are borrowed: the destructor deletes neither. The drafter is made last
// but one, when the targets and default compositors are already set.
Engine::Engine(FBitmap* targetLayer, Cmd* cmd)
    : target(targetLayer), displayRoot(targetLayer), command(cmd) {
    defaultCompose = engineSharedBitmapCompose();
    defaultErase = engineSharedEraseCompose();
    drafter.reset(makeDrafter(*this));
    clearInfo();
}

Engine::~Engine() {
    for (FBitmap* copy : clipboardCopies) delete copy;
    for (Info* info : readouts) delete info;
    delete undoList;
    delete keptList;
}

// --- targets ---

FBitmapRoot* Engine::root() {
    // Without a target the document's root stands in. Otherwise the target itself or its root
    // pointer is used, but only if its kind says root, which the static_cast relies on. The result
    // can be null, so callers test it.
    if (!target) return documentRoot;
    if (target->kind() == kindRoot) return static_cast<FBitmapRoot*>(target);
    FBitmap* r = target->root;
    return (r && r->kind() == kindRoot) ? static_cast<FBitmapRoot*>(r) : nullptr;
}

bool Engine::isPathMode() {
    return command && command->pathCommand() != nullptr;
}

bool Engine::hasTarget() {
    return target && !isPathMode();
}

bool Engine::canDispatch() {
    // A target that has a path takes events only from a path command.
    return command && target && (!target->path || command->isPathCommand());
}

bool Engine::redirectToFloat(TmpPoint* point, bool force) {
    // Cleared first, so that restoreTarget does nothing when no redirect takes place.
    savedTarget = nullptr;
    if (!target) return false;
    if (!force) {
        if (pendingAid()) return false;
        if (!command || !command->paintsPixels()) return false;
    }
    FBitmapRoot* r = root();
    if (!r) return false;
    // The first visible child that is also in the root's edit list becomes the target, and the
    // point moves into its coordinates: with the float at (100, 40), (130, 45) becomes (30, 5).
    for (FBitmap* child : target->children()) {
        int32_t slot = 0;
        if (!child || !child->visible || !r->findInEditList(child, slot)) continue;
        savedTarget = target;
        target = child;
        if (point) {
            point->x -= static_cast<float>(child->offset.x);
            point->y -= static_cast<float>(child->offset.y);
        }
        return true;
    }
    return false;
}

bool Engine::restoreTarget() {
    // The slot is emptied as it is used, so a second call changes nothing and returns false.
    if (!savedTarget) return false;
    target = savedTarget;
    savedTarget = nullptr;
    return true;
}

TmpPoint Engine::roundPoint(const TmpPoint& p, bool nearest) {
    // floor(p + 0.5) sends halves upwards on both sides of zero: 2.5 gives 3 and -2.5 gives -2.
    // Plain floor sends -0.2 to -1, the pixel that contains the point.
    if (nearest) return {std::floor(p.x + 0.5f), std::floor(p.y + 0.5f)};
    return {std::floor(p.x), std::floor(p.y)};
}

void Engine::snapToGrid(float& x, float& y) {
    if (!gridSnap) return;
    // Half a cell is added before the fraction is dropped: on a grid of 10, 14 gives 10 and 15
    // gives 20.
    x = gridX * std::trunc((x + 0.5f * gridX) / gridX);
    y = gridY * std::trunc((y + 0.5f * gridY) / gridY);
}

// --- the built-in move shortcuts ---

namespace {

// A selection operation: a target outside path mode without a path, and floats or a selection.
bool engineCanSelect(Engine& e) {
    FBitmapRoot* r = e.root();
    return e.target && !e.isPathMode() && !e.target->path && r &&
           (r->editList.count > 0 || r->selectionChannels.count > 0);
}

// A content move: floats, or a selection over a target that holds pixels.
bool engineCanMove(Engine& e) {
    FBitmapRoot* r = e.root();
    return e.target && !e.isPathMode() && r &&
           (r->editList.count > 0 || (r->selectionChannels.count > 0 && e.target->hasPixels()));
}

// Every selection channel is non-zero at p (root coordinates); false without channels.
bool engineSelectionCovers(FBitmapRoot& r, IntPoint p) {
    if (r.selectionChannels.count == 0) return false;
    for (FBitmap* channel : r.selectionChannels) {
        if (!channel) return false;
        const IntPoint q{p.x - channel->offset.x, p.y - channel->offset.y};
        // Beyond its own plane a channel selects nothing, and the test keeps getPixel inside the
        // plane.
        if (q.x < 0 || q.y < 0 || q.x >= channel->width || q.y >= channel->height) return false;
        if (channel->getPixel(q) == 0) return false;
    }
    return true;
}

IntPoint engineRootPoint(Engine& e, const TmpPoint& snapped) {
    // Needs a target; callers make sure of one through engineCanSelect or engineCanMove. After a
    // redirect the point is relative to the float, and adding the float's absolute offset brings
    // it to the root.
    IntPoint abs{0, 0};
    e.target->absoluteOffset(abs, false);
    return {pointToInt(snapped.x) + abs.x, pointToInt(snapped.y) + abs.y};
}

bool engineShortcutsOffered(Engine& e) {
    // A busy action or command owns the pointer until it is done, so no shortcut may cut in.
    Aid* pending = e.pendingAid();
    if (pending && pending->isBusy()) return false;
    return e.command && !e.command->isBusy() && e.command->allowsMoveShortcut(e);
}

}  // namespace

// --- the frame of every event ---

template <class Body>
void Engine::eventFrame(TmpPoint* point, bool endBusy, Body body) {
    // The order matters: the redirect comes before the body so that handlers see the float and the
    // shifted point, and the target is restored last, after flushUndo has run for a failure. An
    // Err ends here and does not reach the caller.
    const Handling handling(handlingDepth_);
    redirectToFloat(point, false);
    try {
        body();
    } catch (Err) {
        flushUndo();
    }
    if (endBusy) closeBusyDisplays();
    restoreTarget();
}

// --- pointer events ---

void Engine::buttonDown(DocImageState* doc, float x, float y, int32_t pressure, int32_t eraser,
                        int32_t handle) {
    TmpPoint p{x, y};
    eventFrame(&p, true, [&] {
        if (!target || !displayRoot) return;
        // Edit actions come before shortcuts, and shortcuts before the command. Actions get the
        // nearest whole point, while a command chooses its own rounding.
        if (Aid* aid = activeAid()) {
            actionCode = aid->code;
            aid->buttonDown(doc, *this, roundPoint(p, true), pressure, eraser, handle);
        } else if (!tryMoveShortcut(doc, p) && canDispatch()) {
            const TmpPoint q = roundPoint(p, command->roundsToNearest());
            // Set before the handler runs, because endUndo stamps the current actionCode on the
            // list when the outermost group closes.
            actionCode = command->code;
            command->buttonDown(doc, *this, q, pressure, eraser, handle);
            drafter->buttonDown(doc, q);
        }
    });
}

bool Engine::tryMoveShortcut(DocImageState* doc, const TmpPoint& p) {
    if (!engineShortcutsOffered(*this)) return false;
    FBitmapRoot* r = root();
    const bool caps = engineCapsOn(capsInverted);
    const TmpPoint snapped = roundPoint(p, true);
    // With caps on, the selection itself is moved instead of the pixels. A press that misses it
    // returns false at once, so the pixels are not moved either.
    if (caps && engineCanSelect(*this)) {
        const IntPoint rp = engineRootPoint(*this, snapped);
        if (r->hitTestEditList(rp) || engineSelectionCovers(*r, rp)) {
            runAid(aidFactory().selectionMoveDrag(doc, *this, snapped), 1);
            return true;
        }
        return false;
    }
    if (engineCanMove(*this)) {
        const IntPoint rp = engineRootPoint(*this, snapped);
        // Floats are tested before the selection, so a float lying over selected pixels is the one
        // dragged.
        if (r->hitTestEditList(rp)) {
            runAid(aidFactory().moveDrag(doc, *this, snapped, true), 3);
            return true;
        }
        if (engineSelectionCovers(*r, rp)) {
            runAid(aidFactory().moveDrag(doc, *this, snapped, false), 2);
            return true;
        }
    }
    return false;
}

void Engine::mouseMove(DocImageState* doc, float x, float y, int32_t pressure, int32_t eraser,
                       int32_t handle) {
    // Cleared on every move and set again below only over something movable, so the move cursor
    // disappears once the pointer leaves it.
    cursorSlots[slotMove] = cursorNone;
    TmpPoint p{x, y};
    eventFrame(&p, true, [&] {
        if (!target || !displayRoot) return;
        if (Aid* aid = activeAid()) {
            actionCode = aid->code;
            aid->mouseMove(doc, *this, roundPoint(p, true), pressure, eraser, handle);
            return;
        }
        // This only picks the cursor; the command still receives the move afterwards.
        if (engineShortcutsOffered(*this) && engineCanMove(*this)) {
            const IntPoint rp = engineRootPoint(*this, roundPoint(p, true));
            FBitmapRoot* r = root();
            if (r->hitTestEditList(rp) || engineSelectionCovers(*r, rp))
                cursorSlots[slotMove] = cursorMove;
        }
        if (canDispatch()) {
            const TmpPoint q = roundPoint(p, command->roundsToNearest());
            actionCode = command->code;
            command->mouseMove(doc, *this, q, pressure, eraser, handle);
            drafter->mouseMove(doc, q);
        } else {
            // With nobody to handle the move, the pointer readout is still kept up to date.
            const TmpPoint q = roundPoint(p, true);
            showPointerInfo(q.x, q.y);
        }
    });
}

void Engine::routePointer(DocImageState* doc, float x, float y, int32_t pressure, int32_t eraser,
                          int32_t handle, PointerLike which) {
    TmpPoint p{x, y};
    eventFrame(&p, true, [&] {
        if (!target || !displayRoot) return;
        // Shortcuts are not tried here: a drag begun by tryMoveShortcut is a pending edit action
        // by now, so activeAid finds it and the release goes to it.
        Evt* receiver = nullptr;
        TmpPoint q;
        if (Aid* aid = activeAid()) {
            actionCode = aid->code;
            receiver = aid;
            q = roundPoint(p, true);
        } else if (canDispatch()) {
            actionCode = command->code;
            receiver = command;
            q = roundPoint(p, command->roundsToNearest());
        } else {
            return;
        }
        switch (which) {
            case PointerLike::up:
                receiver->buttonUp(doc, *this, q, pressure, eraser, handle);
                break;
            case PointerLike::doubleClick:
                receiver->doubleClick(doc, *this, q, pressure, eraser, handle);
                break;
            case PointerLike::rightDown:
                receiver->rightButtonDown(doc, *this, q, pressure, eraser, handle);
                break;
            case PointerLike::rightUp:
                receiver->rightButtonUp(doc, *this, q, pressure, eraser, handle);
                break;
        }
        if (receiver != command) return;  // the drafter follows the command only
        switch (which) {
            case PointerLike::up:
                drafter->buttonUp(doc, q);
                break;
            case PointerLike::doubleClick:
                drafter->doubleClick(doc, q);
                break;
            case PointerLike::rightDown:
                drafter->rightButtonDown(doc, q);
                break;
            case PointerLike::rightUp:
                drafter->rightButtonUp(doc, q);
                break;
        }
    });
}

void Engine::buttonUp(DocImageState* doc, float x, float y, int32_t pressure, int32_t eraser,
                      int32_t handle) {
    routePointer(doc, x, y, pressure, eraser, handle, PointerLike::up);
}

void Engine::doubleClick(DocImageState* doc, float x, float y, int32_t pressure, int32_t eraser,
                         int32_t handle) {
    routePointer(doc, x, y, pressure, eraser, handle, PointerLike::doubleClick);
}

void Engine::rightButtonDown(DocImageState* doc, float x, float y, int32_t pressure, int32_t eraser,
                             int32_t handle) {
    routePointer(doc, x, y, pressure, eraser, handle, PointerLike::rightDown);
}

void Engine::rightButtonUp(DocImageState* doc, float x, float y, int32_t pressure, int32_t eraser,
                           int32_t handle) {
    routePointer(doc, x, y, pressure, eraser, handle, PointerLike::rightUp);
}

// --- key, idle and timer events ---

void Engine::dispatchKeyLike(DocImageState* doc, int32_t key, int32_t repeat, KeyLike which) {
    // An active action takes the event alone, and neither command nor drafter hears of it. Looking
    // it up also retires finished actions, so even an idle or timer tick can commit one.
    if (Aid* aid = activeAid()) {
        actionCode = aid->code;
        switch (which) {
            case KeyLike::down:
                aid->keyDown(doc, *this, key, repeat);
                break;
            case KeyLike::up:
                aid->keyUp(doc, *this, key, repeat);
                break;
            case KeyLike::idle:
                aid->idle(doc, *this);
                break;
            case KeyLike::timer:
                aid->timer(doc, *this);
                break;
        }
        return;
    }
    if (!canDispatch() || !target || !displayRoot) return;
    actionCode = command->code;
    switch (which) {
        case KeyLike::down:
            command->keyDown(doc, *this, key, repeat);
            drafter->keyDown(doc, key, repeat);
            break;
        case KeyLike::up:
            command->keyUp(doc, *this, key, repeat);
            drafter->keyUp(doc, key, repeat);
            break;
        case KeyLike::idle:
            command->idle(doc, *this);
            drafter->idle(doc);
            break;
        case KeyLike::timer:
            command->timer(doc, *this);
            drafter->timer(doc);
            break;
    }
}

void Engine::keyDown(DocImageState* doc, int32_t key, int32_t repeat) {
    // Modifier bits are set outside the frame, before dispatch, so the arrow shortcut and the
    // handlers see the new state.
    if (key == keyTab) modifiers |= modTab;
    if (key == keyShift) modifiers |= modShift;
    if (key == keyControl) modifiers |= modControl;
    eventFrame(nullptr, true, [&] {
        Aid* pending = pendingAid();
        const bool free = (!pending || !pending->isBusy()) && (!command || !command->isBusy());
        // The range test relies on the arrow codes being contiguous, from left to down. Pinsel::
        // is needed because inside the class keyDown names the method. The key is dispatched below
        // as well, whether or not the shortcut acted.
        if (free && key >= Pinsel::keyLeft && key <= Pinsel::keyDown) arrowShortcut(doc, key);
        dispatchKeyLike(doc, key, repeat, KeyLike::down);
    });
}

void Engine::arrowShortcut(DocImageState* doc, int32_t key) {
    // The factors multiply: with an arrowStep of 1, Shift moves by 10, Control by 5 and both by
    // 50. Up is negative, as y grows downwards.
    float s = arrowStep;
    if (modifiers & modShift) s *= 10.0f;
    if (modifiers & modControl) s *= 5.0f;
    const float dx = key == keyLeft ? -s : key == keyRight ? s : 0.0f;
    const float dy = key == Pinsel::keyUp ? -s : key == Pinsel::keyDown ? s : 0.0f;
    if (isPathMode()) {
        if (drafter->activePath() && drafter->hasSelectedObjects()) {
            // The drafter moves the objects itself, so the code is set by hand here; the other
            // branches hand theirs to runAid.
            actionCode = 4;
            drafter->moveSelection(doc, dx, dy);
        }
    } else if (engineCapsOn(capsInverted)) {
        if (engineCanSelect(*this))
            runAid(aidFactory().selectionMove(doc, *this, pointToInt(dx), pointToInt(dy)), 5);
    } else if (engineCanMove(*this)) {
        // A content move keeps the fractional step, while the selection move above gets it
        // converted to integers.
        runAid(aidFactory().move(doc, *this, dx, dy), 6);
    }
}

void Engine::keyUp(DocImageState* doc, int32_t key, int32_t repeat) {
    // Dropped before dispatch, so the handler for the release of Shift already sees Shift as up.
    if (key == keyTab) modifiers &= static_cast<uint8_t>(~modTab);
    if (key == keyShift) modifiers &= static_cast<uint8_t>(~modShift);
    if (key == keyControl) modifiers &= static_cast<uint8_t>(~modControl);
    eventFrame(nullptr, true, [&] { dispatchKeyLike(doc, key, repeat, KeyLike::up); });
}

void Engine::idle(DocImageState* doc) {
    // An idle call arriving while another event is handled is ignored. A nested frame would clear
    // savedTarget, and the outer one could not return from its float; it would also close displays
    // still in use.
    if (handlingDepth_ > 0) return;
    eventFrame(nullptr, true, [&] { dispatchKeyLike(doc, 0, 0, KeyLike::idle); });
}

void Engine::timer(DocImageState* doc) {
    if (handlingDepth_ > 0) return;
    // Unlike the other events, a timer tick leaves progress and busy displays open.
    eventFrame(nullptr, false, [&] { dispatchKeyLike(doc, 0, 0, KeyLike::timer); });
}

bool Engine::wantsTimer() {
    // An action that is finished or no longer accepted also asks for a tick, because the tick
    // leads to activeAid, which retires it.
    if (Aid* aid = pendingAid())
        return !aid->accepts(*this) || aid->isFinished() || aid->wantsTimer();
    return canDispatch() && target && displayRoot && command && command->wantsTimer();
}

// --- edit actions ---

Aid* Engine::pendingAid() {
    // The pending actions belong to the root, not to this engine, so engines working on the same
    // root see the same one. The cast relies on the root's entries being of type Aid, as those
    // pushed by startAid are.
    FBitmapRoot* r = root();
    return r ? static_cast<Aid*>(r->pendingAid()) : nullptr;
}

Aid* Engine::activeAid() {
    // Retires actions from the top until one can take events: runAid with null commits and deletes
    // the top one, then the next below is examined. If the same action is still there afterwards,
    // giving up avoids an endless loop.
    for (;;) {
        Aid* aid = pendingAid();
        if (!aid) return nullptr;
        if (aid->accepts(*this) && !aid->isFinished()) return aid;
        runAid(nullptr, 0);
        if (pendingAid() == aid) return nullptr;  // the root had no room to retire it
    }
}

// Replaces the pending action with a new one, which it takes ownership of; null only retires the
// old one.
void Engine::runAid(Aid* aid, int32_t code) {
    const Handling handling(handlingDepth_);
    try {
        FBitmapRoot* r = root();
        if (!r) {
            delete aid;  // an action that is not taken is not kept
        } else {
            // Records still open belong to earlier work and are handed over first, so they do not
            // mix with those of the old action's commit or the new action.
            handOverOpenList();
            if (Aid* old = pendingAid()) {
                // Taken off the stack before its commit, so a pendingAid call made during the
                // commit does not find it again.
                r->popPendingAid();
                old->commit(*this);
                delete old;
                if (pendingAid()) cursorSlots[slotAid] = cursorNone;
            }
            clearFeedback(0);
            startAid(aid, code);
        }
    } catch (Err) {
        flushUndo();
    }
    closeBusyDisplays();
}

// Puts the action on top of a pending one without retiring it, which is how it differs from
// runAid. Ownership passes to the root's stack.
void Engine::startAid(Aid* aid, int32_t code) {
    const Handling handling(handlingDepth_);
    FBitmapRoot* r = root();
    if (!r) {
        delete aid;
        return;
    }
    const bool wasPending = pendingAid() != nullptr;
    if (aid) {
        r->pushPendingAid(aid);
        aid->code = code;
        aid->startedBy = this;
        // An action started inside another keeps the outer one's code, so the undo list is named
        // after the work the user began.
        if (!wasPending) actionCode = code;
        aid->start(*this);
    }
    // An action already finished by its start, such as one that needs no dragging, is committed at
    // once. The loop then checks the one below, which may have been waiting for it.
    while (Aid* top = pendingAid()) {
        if (!top->isFinished()) break;
        r->popPendingAid();
        top->commit(*this);
        delete top;
    }
    cursorSlots[slotAid] = pendingAid() ? cursorAidPending : cursorNone;
}

bool Engine::commitAllAids() {
    cursorSlots[slotAid] = cursorNone;
    FBitmapRoot* r = root();
    if (!r) return false;
    return r->commitPendingAids(0);
}

void Engine::setCommand(Cmd* cmd, int32_t code) {
    if (cmd) cmd->code = code;
    cursorSlots[slotCommand] = cursorNone;
    // Feedback stays while an edit action is pending, since runAid cleared the row before starting
    // that action.
    if (!pendingAid()) clearFeedback(0);
    command = cmd;
    drafter->setPathCommand(cmd ? cmd->pathCommand() : nullptr);
    // Groups the previous command left open are closed now, so the new command's records begin a
    // list of their own.
    handOverOpenList();
}

// --- undo groups ---

int32_t Engine::beginUndo(DocImageState* doc) {
    // undoList owns the whole tree, and undoGroups merely points at the open groups, innermost
    // last. A second call while one group is open appends its list to the first and returns 2. The
    // document is remembered from the outermost call only.
    auto* list = new FBitmap::UndoAry();
    if (undoDepth == 0 || !undoList) {
        delete undoList;  // a list left by an unpaired group has no owner any more
        undoList = list;
        undoDepth = 0;
        undoDocument = doc;
        undoGroups.removeRange(0, undoGroups.count);
    } else {
        undoGroups[undoGroups.count - 1]->append(list);
    }
    undoGroups.add(list);
    return ++undoDepth;
}

void Engine::addUndo(FBitmap::UndoBase* record) {
    // Ownership passes in here whatever happens: with no open group the record is deleted, so the
    // caller must not rely on it afterwards.
    if (!undoList || !record || undoGroups.count == 0) {
        delete record;
        return;
    }
    // An empty list is dropped, because endUndo judges a group by its count and would take it for
    // real content.
    if (auto* list = dynamic_cast<FBitmap::UndoAry*>(record); list && list->count == 0) {
        delete list;
        return;
    }
    undoGroups[undoGroups.count - 1]->append(record);
}

namespace {
// Takes a group out of its parent's records without deleting it.
void engineDetachGroup(FBitmap::UndoAry& parent, FBitmap::UndoAry* group) {
    for (int32_t i = parent.count - 1; i >= 0; --i) {
        if (parent[i] == group) {
            parent.removeRange(i, 1);
            return;
        }
    }
}
}  // namespace

// Closes the innermost group. With commit, a filled nested group stays in its parent and the
// outermost goes to commitUndo, and null is returned. Without commit, a filled group is returned
// and the caller owns it. Empty groups are deleted. Calling it with nothing open returns null.
FBitmap::UndoAry* Engine::endUndo(bool commit) {
    FBitmap::UndoAry* result = nullptr;
    if (undoDepth > 0 && undoGroups.count > 0) {
        --undoDepth;
        FBitmap::UndoAry* group = undoGroups[undoGroups.count - 1];
        undoGroups.removeRange(undoGroups.count - 1, 1);
        FBitmap::UndoAry* parent =
            undoGroups.count > 0 ? undoGroups[undoGroups.count - 1] : nullptr;
        if (group->count > 0) {
            result = group;
        } else if (parent) {
            engineDetachGroup(*parent, group);
            delete group;
        } else if (group == undoList) {
            delete group;
            undoList = nullptr;
        }
        // A group the caller is to own must leave its parent, or both would delete it.
        if (result && !commit && parent) engineDetachGroup(*parent, result);
    }
    if (undoDepth == 0) {
        FBitmap::UndoAry* list = undoList;
        undoList = nullptr;
        undoGroups.removeRange(0, undoGroups.count);
        if (result && list) list->actionCode = actionCode;
        if (result && commit) {
            result = nullptr;
            commitUndo(undoDocument, *this, list);
        } else if (!result) {
            delete list;  // an outer list whose groups all closed empty
        } else if (result != list) {
            delete list;  // the caller owns the detached group
        }
        return result;
    }
    // A committed nested group still belongs to its parent, so its pointer is not given out.
    return commit ? nullptr : result;
}

void Engine::handOverOpenList() {
    // Closes all open levels at once. The state is reset before commitUndo runs, so that call
    // finds no open list, and endUndo calls still due from the abandoned groups find depth 0 and
    // do nothing.
    if (!undoList) return;
    FBitmap::UndoAry* list = undoList;
    undoList = nullptr;
    undoDepth = 0;
    undoGroups.removeRange(0, undoGroups.count);
    commitUndo(undoDocument, *this, list);
}

// Used after a caught Err: records made before the failure are committed rather than dropped, so
// changes already drawn keep their undo.
void Engine::flushUndo() {
    if (!undoList) return;
    currentForm = nullptr;
    currentCompose = nullptr;
    handOverOpenList();
}

void Engine::commitUndo(DocImageState* /*doc*/, Engine& /*engine*/, FBitmap::UndoAry* list) {
    // Takes the list over and keeps just the latest one.
    delete keptList;
    keptList = list;
}

void Engine::reportEmptySelection() {
    if (JQGlobal::Env* env = JQGlobal::environment()) env->showError("選択範囲に何もありません。");
}

void Engine::dropFloat(DocImageState*, const TmpPoint&, FBitmap* bitmap) {
    // The bitmap is handed over for good: the caller must not use it afterwards.
    delete bitmap;
}

// --- compositor runners ---

void Engine::runCompose(DocImageState* doc, Compose* compose, FBitmap* coverage) {
    if (!target || target->path || !compose) return;
    FBitmapRoot* r = root();
    if (!r || r->editList.count == 0) {
        runOnTarget(doc, compose, coverage);
        return;
    }
    currentForm = nullptr;
    currentCompose = compose;
    FBitmap* saved = target;
    // One group around the loop turns the change to all floats into a single undo step.
    beginUndo(doc);
    for (int32_t i = 0; i < r->editList.count; ++i) {
        FBitmap* layer = r->editList[i];
        // Compositors find their layer through engine.target, so it is switched for each float.
        // The same coverage serves them all, which is why an apply has to leave its offset as it
        // found it.
        target = layer;
        compose->begin(doc, *this);
        FBitmap* opacityPlane = layer ? layer->opequePlane : nullptr;
        const uint8_t editable = opacityPlane ? opacityPlane->editable : 0;
        // Locked during apply, so compositors that check editable leave a float's transparency
        // alone; ComposeFilter then uses the plane as a mask. The old value returns even after an
        // Err.
        if (opacityPlane) opacityPlane->editable = 0;
        try {
            compose->apply(doc, *this, coverage, nullptr, 0, 0);
        } catch (Err) {
            // A float that fails is skipped; the others are still drawn.
        }
        if (opacityPlane) opacityPlane->editable = editable;
        compose->end(doc, *this);
    }
    endUndo(true);
    target = saved;
    currentForm = nullptr;
    currentCompose = nullptr;
}

void Engine::runOnTarget(DocImageState* doc, Compose* compose, FBitmap* coverage) {
    if (!target || target->path || !compose) return;
    currentForm = nullptr;
    currentCompose = compose;
    // No Err is caught here, unlike in the loop over floats: a failure skips end and travels to
    // the caller, normally the event frame.
    compose->begin(doc, *this);
    compose->apply(doc, *this, coverage, nullptr, 0, 0);
    compose->end(doc, *this);
    currentForm = nullptr;
    currentCompose = nullptr;
}

void Engine::runDefaultCompose(DocImageState* doc, FBitmap* coverage) {
    // Goes to the target itself, even when the root has floats.
    runOnTarget(doc, defaultCompose, coverage);
}

void Engine::runDefaultErase(DocImageState* doc, FBitmap* coverage) {
    runOnTarget(doc, defaultErase, coverage);
}

// --- progress ---

void Engine::begin(int32_t total, const char* title) {
    if (progressDepth == 0) {
        progressActive = 1;
        progressStart = clock();
        progressShown = 0;
        progressTitle.set(title);
        progressPosition = 0;
        // The bar runs from 0 to 1000 and a range's scale is the length of one step. A total of 4
        // gives 250 per step; a range of 5 nested in it gets 50, so its five steps together cover
        // one outer step.
        progressRange = 1000.0f;
        subRanges.removeRange(0, subRanges.count);
        subRanges.add(total != 0
                          ? SubRange{1000.0f / static_cast<float>(total), static_cast<float>(total)}
                          : SubRange{0, 0});
    } else {
        const SubRange top = subRanges[subRanges.count - 1];
        subRanges.add(total != 0 ? SubRange{top.scale / static_cast<float>(total),
                                            progressPosition + top.scale}
                                 : SubRange{0, progressPosition + top.scale});
    }
    ++progressDepth;
}

void Engine::step(int32_t n) {
    if (progressDepth <= 0 || progressDepth > subRanges.count) return;
    const float old = progressPosition;
    const float scale = subRanges[progressDepth - 1].scale;
    progressPosition += static_cast<float>(n) * scale;
    // The bar opens only once progressDelay has passed and the position is still below 750, so
    // work that is short or nearly done shows none.
    if (progressShown) {
        // Whole units are compared so that fractions add up: at a scale of 0.4 the positions 0.4
        // and 0.8 report nothing, and 1.2 reports 1.
        const int32_t d = static_cast<int32_t>(progressPosition) - static_cast<int32_t>(old);
        if (d >= 1 && !updateProgress(d)) {
            // The nesting is reset before the throw, because the matching end calls may be
            // skipped.
            abortProgress();
            throwError(errCancelled);
        }
    } else if (scale != 0 && clock() >= progressStart + progressDelay &&
               progressPosition < 0.75f * 1000.0f) {
        // A range of no length (total 0) never shows a bar.
        showProgress(static_cast<int32_t>(progressRange), static_cast<int32_t>(progressPosition),
                     progressTitle.c_str());
        progressShown = 1;
    }
}

int32_t Engine::end() {
    // After an abort the depth is already 0, so late end calls do no harm.
    if (progressDepth == 0) return 0;
    --progressDepth;
    if (progressDepth == 0) {
        progressActive = 0;
        if (progressShown) hideProgress();
        subRanges.removeRange(0, subRanges.count);
    } else {
        subRanges.removeRange(subRanges.count - 1, 1);
    }
    return progressDepth;
}

void Engine::abortProgress() {
    progressActive = 0;
    progressAborted();
    progressDepth = 0;
    subRanges.removeRange(0, subRanges.count);
}

void Engine::closeBusyDisplays() {
    // Closes whatever is still open at whatever depth, which covers work that an Err cut off
    // before its matching end or endBusy.
    if (progressDepth > 0) {
        progressActive = 0;
        if (progressShown) hideProgress();
        progressDepth = 0;
    }
    subRanges.removeRange(0, subRanges.count);
    if (busyDepth > 0) {
        busyActive = 0;
        if (busyShown) hideBusy();
        busyDepth = 0;
    }
}

// --- busy ---

void Engine::beginBusy() {
    // Only the outermost level starts the clock, so nested work counts towards the same delay.
    if (busyDepth == 0) {
        busyActive = 1;
        busyStart = clock();
        busyShown = 0;
    }
    ++busyDepth;
}

void Engine::endBusy() {
    if (busyDepth <= 0) return;
    if (--busyDepth == 0) {
        busyActive = 0;
        if (busyShown) hideBusy();
    }
}

void Engine::tickBusy() {
    // Nothing is shown until busyDelay has passed since the outermost beginBusy. From then on each
    // call asks continueBusy, and a refusal cancels the work by throwing.
    if (busyShown) {
        if (!continueBusy()) {
            hideBusy();
            throwError(errCancelled);
        }
    } else if (clock() >= busyStart + busyDelay) {
        showBusy();
        busyShown = 1;
    }
}

// --- cursor and feedback ---

int32_t Engine::currentCursor() {
    // Busy wins over a pending action, the action over the move shortcut, and that over the
    // command's cursor. The shortcut is checked again because the command's answer may have
    // changed since the last mouse move.
    if (busyDepth > 0 && busyShown) return cursorBusy;
    if (pendingAid()) return cursorSlots[slotAid];
    if (cursorSlots[slotMove] != 0 && command && command->allowsMoveShortcut(*this))
        return cursorSlots[slotMove];
    return cursorSlots[slotCommand];
}

void Engine::setCursor(int32_t id, int32_t slot) {
    if (slot >= 0 && slot < 3) cursorSlots[slot] = id;
}

void Engine::addFeedback(GStroke* object, int32_t row) {
    // Without a display root the object is neither kept nor deleted, so it stays with the caller.
    if (!displayRoot || !object) return;
    Array<GStroke*> objects;
    objects.add(object);
    displayRoot->addAttachment(row, objects, true);
}

void Engine::clearFeedback(int32_t row) {
    if (displayRoot) displayRoot->clearAttachments(row, true);
}

// --- clipboard rendering ---

bool Engine::renderClipboardFormat() {
    bool done = false;
    if (clipboardCopies.count > 0) {
        // This is called outside an event frame, so it flushes undo and closes the displays by
        // itself. It reports false without a copy or an environment, or after an Err.
        try {
            JQGlobal::Env* env = JQGlobal::environment();
            if (env) env->copyImage2(clipboardCopies[0], clipboardResolution);
            done = env != nullptr;
        } catch (Err) {
            flushUndo();
        }
    }
    closeBusyDisplays();
    return done;
}

bool Engine::renderAllClipboardFormats(void* window) {
    bool done = false;
    if (clipboardCopies.count > 0) {
        try {
            JQGlobal::Env* env = JQGlobal::environment();
            // Here success is the environment's own answer, whereas renderClipboardFormat counts a
            // call that returns as done.
            done = env && env->copyImage(clipboardCopies[0], clipboardResolution, window, true);
        } catch (Err) {
            flushUndo();
        }
    }
    closeBusyDisplays();
    return done;
}

}  // namespace JQ::Pinsel
