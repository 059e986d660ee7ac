/*
 * Draws a chain of Bezier segments by press, drag and release. A press opens an undo step, stores
 * the pen's state in it and decides whether to start, continue or join an existing open end;
 * dragging changes only the pen's points and the preview; the release builds or adjusts the path
 * objects and closes the step. The fields starting and tail carry the chain from one gesture to
 * the next, and the state records swap them back on undo, so pen and path stay in step.
 */
#include "engine/stroke/commands/cmd_bez_in.h"

#include <utility>

#include "engine/stroke/commands/cmd_support.h"
#include "engine/stroke/path_ops.h"

namespace JQ::FStroke {

// --- the pen's state record ---

CmdBezIn::UndoBezIn::UndoBezIn(CmdBezIn* pen)
    : command(pen),
      tail(pen->tail),
      pressPoint(pen->pressPoint),
      dragPoint(pen->dragPoint),
      lastAnchor(pen->lastAnchor),
      segStart(pen->segStart),
      segControl1(pen->segControl1),
      segControl2(pen->segControl2),
      segEnd(pen->segEnd),
      starting(pen->starting),
      placeholder(pen->placeholder) {}

// A record that dies before its pen leaves the pen's list, so the pen never touches a freed
// record. When alive is 0 the pen has gone first and command must not be followed.
CmdBezIn::UndoBezIn::~UndoBezIn() {
    if (!alive || !command) return;
    Array<UndoBezIn*>& list = command->undoRecords;
    for (int32_t i = 0; i < list.count; ++i)
        if (list[i] == this) {
            list.removeRange(i, 1);
            break;
        }
}

// Swapping makes the call its own inverse: the first one restores the state before the press, the
// next brings back the later state. joinUnit is not saved but cleared, as it belongs to a single
// gesture.
void CmdBezIn::UndoBezIn::apply() {
    if (!alive || !command) return;
    CmdBezIn& pen = *command;
    std::swap(tail, pen.tail);
    std::swap(pressPoint, pen.pressPoint);
    std::swap(dragPoint, pen.dragPoint);
    std::swap(lastAnchor, pen.lastAnchor);
    std::swap(segStart, pen.segStart);
    std::swap(segControl1, pen.segControl1);
    std::swap(segControl2, pen.segControl2);
    std::swap(segEnd, pen.segEnd);
    std::swap(starting, pen.starting);
    std::swap(placeholder, pen.placeholder);
    pen.joinUnit = nullptr;
}

// --- the pen ---

CmdBezIn::~CmdBezIn() {
    // The undo history may outlive the pen, so its records are told to do nothing from now on. The
    // list does not own them.
    for (UndoBezIn* r : undoRecords) r->alive = 0;
}

void CmdBezIn::activate() {
    starting = 1;
    tail = nullptr;
    pressed = 0;
    placeholder = nullptr;
}

// Gives up the current chain without removing anything already drawn; the next press starts
// afresh.
void CmdBezIn::interrupt(Drafter& d) {
    tail = nullptr;
    starting = 1;
    if (d.path) d.path->hideOutlines();
}

// Looks for a segment using the anchor at an end with no chain neighbour. atStart tells which end
// it is and is left unchanged when null is returned.
UnitBez* CmdBezIn::openEndAt(Pt* anchor, bool& atStart) {
    if (!anchor || !anchor->users) return nullptr;
    for (Base* o : *anchor->users) {
        if (!o || o->kind() != kindUnitBez) continue;
        auto* s = static_cast<UnitBez*>(o);
        if (s->pts[0] == anchor && !s->chainPrev) {
            atStart = true;
            return s;
        }
        if (s->pts[3] == anchor && !s->chainNext) {
            atStart = false;
            return s;
        }
    }
    return nullptr;
}

void CmdBezIn::buttonDown(DocImageState* doc, Drafter& d, const TmpPoint& point) {
    Basis* path = d.path;
    if (!path) return;
    // A selection change that dropped the drawn segment ends the chain.
    if (tail && !path->isActive(tail)) {
        tail = nullptr;
        starting = 1;
    }
    path->hideOutlines();
    // This step stays open through the whole drag; endUndo follows in buttonUp.
    d.beginUndo(doc);
    // Taken before pressStart or pressNext overwrite the pen's points. The drafter's undo receives
    // the record, while undoRecords only tracks it so that the pen's destructor can disable it.
    auto* record = new UndoBezIn(this);
    undoRecords.add(record);
    d.addUndo(record);
    TmpPoint p = point;
    pressAnchor = path->anchorAt(p, handleTolerance(d));
    joinUnit = nullptr;
    // The pen's own last anchor is an open end too, so a press there is left out while a chain is
    // being drawn; otherwise the chain would join itself.
    if (starting || (tail && pressAnchor != tail->pts[3]))
        joinUnit = openEndAt(pressAnchor, joinAtStart);
    joinHandle = nullptr;
    if (joinUnit) {
        // A join uses the anchor's exact position, not the grid, so the ends meet. If the anchor
        // has no control to steer, the join is given up.
        p = pressAnchor->position();
        Array<Pt*> controls;
        pressAnchor->controlsOf(controls);
        if (controls.count > 0) joinHandle = controls[0];
        if (!joinHandle) joinUnit = nullptr;
    } else {
        d.snapToGrid(p);
    }
    if (starting)
        pressStart(d, p);
    else
        pressNext(d, p);
    d.capturePointer(doc);
    pressed = 1;
    d.clearReadouts();
    showDrag(d, pressPoint, pressPoint);
}

void CmdBezIn::pressStart(Drafter& d, const TmpPoint& p) {
    // All points start on the press, so a click without a drag leaves handles of zero length.
    pressPoint = dragPoint = lastAnchor = p;
    segStart = segControl1 = segControl2 = segEnd = p;
    tail = nullptr;
    if (joinUnit) {
        // The open end becomes the chain's last anchor.
        if (joinAtStart) d.addUndo(joinUnit->reverseChain(true));
        segControl2 = joinHandle->position();
        joinHandleLength = (segControl2 - pressPoint).length();
    }
    showHandleSquare(d, p);
}

void CmdBezIn::pressNext(Drafter& d, TmpPoint p) {
    if (shiftHeld(d)) p = constrainDrag(lastAnchor, p, false, true);
    // The previous gesture supplies the first half of the segment, so it must be read before
    // pressPoint and dragPoint are overwritten. Press at (0,0), drag to (10,0), then press at
    // (50,0): the start is (0,0), its control (10,0), and the end (50,0).
    segStart = pressPoint;
    segControl1 = dragPoint;
    pressPoint = dragPoint = lastAnchor = segControl2 = segEnd = p;
    if (joinUnit) {
        // The open end becomes the start of joinUnit, where the new segment ends.
        if (!joinAtStart) d.addUndo(joinUnit->reverseChain(true));
        dragPoint = joinHandle->position();
        joinHandleLength = (dragPoint - pressPoint).length();
    }
    showHandleSquare(d, p);
    showBezier(d, segStart, segControl1, segControl2, segEnd);
}

void CmdBezIn::mouseMove(DocImageState* /*doc*/, Drafter& d, const TmpPoint& point) {
    Basis* path = d.path;
    if (!path) return;
    if (!pressed) {
        if (tail && !path->isActive(tail)) {
            tail = nullptr;
            starting = 1;
        }
        Pt* anchor = path->anchorAt(point, handleTolerance(d));
        // No join is possible with only a first point placed or over the pen's own last anchor, so
        // the cursor stays as it is.
        if (!starting && (!tail || anchor == tail->pts[3])) {
            d.setPointReadout(point);
            return;
        }
        bool atStart = false;
        d.setCursorShape(openEndAt(anchor, atStart) ? 4 : 1);
        d.setPointReadout(point);
        return;
    }
    TmpPoint p = point;
    d.snapToGrid(p);
    if (shiftHeld(d)) p = constrainDrag(pressPoint, p, true, true);
    // Tested after snapping and constraining, so pointer moves that end on the same point cause no
    // redraw.
    if (p == dragPoint) return;
    path->hideOutlines();
    dragPoint = p;
    if (!starting) {
        // The incoming control mirrors the pointer through the anchor, which keeps the curve
        // smooth: an anchor at (100,100) with the pointer at (120,110) gives (80,90).
        segControl2 = pressPoint - (dragPoint - pressPoint);
        if (joinUnit) {
            // The joined chain's handle keeps its length and follows the pointer's direction.
            dragPoint = pressPoint + (dragPoint - pressPoint).unit() * joinHandleLength;
            showBezier(d, pressPoint, dragPoint, joinUnit->pts[2]->position(),
                       joinUnit->pts[3]->position());
        }
        showLine(d, pressPoint, segControl2);
        showHandleSquare(d, segControl2);
        showBezier(d, segStart, segControl1, segControl2, segEnd);
    } else if (joinUnit) {
        // Here the pointer sets the outgoing handle, and the existing one swings to the opposite
        // side at its own length. With the anchor at (0,0), length 5 and the pointer at (10,0), it
        // goes to (-5,0).
        segControl2 = pressPoint - (dragPoint - pressPoint).unit() * joinHandleLength;
        showBezier(d, joinUnit->pts[0]->position(), joinUnit->pts[1]->position(), segControl2,
                   segEnd);
        showLine(d, pressPoint, segControl2);
        showHandleSquare(d, segControl2);
    }
    showHandleSquare(d, pressPoint);
    showHandleSquare(d, dragPoint);
    showLine(d, pressPoint, dragPoint);
    d.setPointReadout(dragPoint, 6);
    showDistance(d, dragPoint - pressPoint);
}

void CmdBezIn::buttonUp(DocImageState* doc, Drafter& d, const TmpPoint& /*point*/) {
    // A release without an accepted press changes no path and closes no undo step, but still lets
    // go of the pointer.
    if (pressed && d.path) {
        d.path->hideOutlines();
        if (starting && joinUnit)
            releaseOnEnd(d);
        else if (starting)
            releaseFirst(d);
        else
            releaseNext(d);
        d.endUndo();
    }
    d.releasePointer(doc);
    pressed = 0;
    d.clearReadouts();
}

// Continuing an open end creates no segment: the joined one becomes tail, and only its handle
// moves to where the drag left it.
void CmdBezIn::releaseOnEnd(Drafter& d) {
    Basis* path = d.path;
    starting = 0;
    tail = joinUnit;
    d.addUndo(new UndoPtModify(joinHandle));
    joinHandle->setPosition(segControl2, false);
    d.addUndo(path->deactivateAll(true));
    // The continued segment is the selection.
    auto selection = std::make_unique<UndoAry>();
    Array<Base*> around;
    tail->collectUsers(around);
    Array<Pt*> points;
    tail->collectPts(points);
    for (Pt* p : points) around.add(p);
    for (Base* o : around)
        if (path->isActive(o)) selection->add(path->deactivate(o, true));
    if (!path->isActive(tail)) {
        // The segment is put into the active list directly, so its undo record and the view
        // refresh below have to be supplied by hand.
        path->active.add(tail);
        selection->add(new UndoActive(path, tail, true));
    }
    path->invalidateViews(true);
    d.addUndo(selection.release());
}

void CmdBezIn::releaseFirst(Drafter& d) {
    Basis* path = d.path;
    starting = 0;
    auto* p0 = new Pt(pressPoint);
    auto* p1 = new Pt(pressPoint);
    auto* p2 = new Pt(dragPoint);
    auto* p3 = new Pt(dragPoint);
    auto* shown = new UnitBez(p0, p1, p2, p3);
    d.addUndo(path->deactivateAll(true));
    for (Base* o : std::initializer_list<Base*>{p0, p1, p2, p3, shown}) d.insert(o, true);
    d.addUndo(path->activate(shown, true, true));
    placeholder = shown;
}

void CmdBezIn::releaseNext(Drafter& d) {
    Basis* path = d.path;
    // Continuing reuses tail's end anchor, so neighbouring segments share one point; a join
    // likewise ends on the pressed anchor. Only points that are new get inserted below.
    Pt* start = tail ? tail->pts[3] : new Pt(segStart);
    auto* c1 = new Pt(segControl1);
    auto* c2 = new Pt(segControl2);
    Pt* end = joinUnit ? pressAnchor : new Pt(segEnd);
    auto* segment = new UnitBez(start, c1, c2, end);
    d.addUndo(path->deactivateAll(true));
    if (placeholder) {
        d.addUndo(path->removeCascade(placeholder, true, true));
        placeholder = nullptr;
    }
    if (!tail) d.insert(start, true);
    d.insert(c1, true);
    d.insert(c2, true);
    if (!joinUnit) d.insert(end, true);
    if (tail) tail->insertAfter(segment);
    if (joinUnit) {
        segment->chainNext = joinUnit;
        joinUnit->chainPrev = segment;
        // Recorded before the move, so undo returns the joined chain's handle to its old place.
        d.addUndo(new UndoPtModify(joinHandle));
        joinHandle->setPosition(dragPoint, false);
        starting = 1;  // joined: the pen stops
    }
    d.insert(segment, true);
    tail = segment;
    d.addUndo(path->activate(segment, true, true));
}

}  // namespace JQ::FStroke
