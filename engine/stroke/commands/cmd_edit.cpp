/*
 * Turns pointer gestures into selections and moves of a path's points and segments. A press
 * settles what the gesture is by setting movingHandle or movingObjects, or neither for a rubber
 * band, and mouseMove and buttonUp branch on the same flags, handle first. During a drag
 * setPosition gets true and changes the live position; the release records the points and then
 * writes the same place with false as the committed one. The undo group opened in buttonDown is
 * closed in buttonUp, so what the press selects and what the release moves undo together.
 */
#include "engine/stroke/commands/cmd_edit.h"

#include <cmath>

#include "engine/stroke/commands/cmd_support.h"
#include "engine/stroke/commands/undo_unit_bez_cnct.h"
#include "engine/stroke/path_ops.h"
#include "engine/stroke/path_undo.h"

namespace JQ::FStroke {

namespace {

// The control points a dragged handle pulls along: (anchor, tied point) pairs whose tied point
// is set, from Pt::collectTied.
struct EditTie {
    Pt* anchor;
    Pt* tied;
};

// collectTied fills a flat list with the anchor at each even index and its tied point after it.
// Pairs without a tied point are dropped here, so callers use t.tied without a null check.
Array<EditTie> editTiesOf(const Pt& handle) {
    Array<Pt*> pairs;
    handle.collectTied(pairs, true);
    Array<EditTie> ties;
    for (int32_t i = 0; i + 1 < pairs.count; i += 2)
        if (pairs[i + 1]) ties.add({pairs[i], pairs[i + 1]});
    return ties;
}

void editShowSegmentsOf(Drafter& d, const Pt& point) {
    Array<Base*> users;
    point.collectUsers(users);
    // Only Bezier segments among the users have an outline to show; release() hands each one over
    // to showOutline.
    for (Base* s : users)
        if (s->kind() == kindUnitBez)
            d.showOutline(static_cast<UnitBez*>(s)->makeOutline(true).release(), true);
}

void editShowPathOutlines(Drafter& d) {
    Array<GStroke*> outlines;
    d.path->buildOutlines(outlines);
    d.showOutlines(outlines, true);
}

}  // namespace

// Forgets a gesture left half done, so the next mouseMove hovers until there is a new press.
void CmdEdit::activate() {
    pressed = 0;
    movingObjects = 0;
    movingHandle = 0;
}

void CmdEdit::buttonDown(DocImageState* doc, Drafter& d, const TmpPoint& point) {
    Basis* path = d.path;
    if (!path) return;
    path->hideOutlines();
    startPoint = dragPoint = point;
    pressed = 1;
    movingObjects = movingHandle = newHandles = 0;
    handle = nullptr;
    hitPoint = nullptr;
    const float ht = handleTolerance(d), st = segmentTolerance(d);
    const bool shift = shiftHeld(d);
    d.clearReadouts();
    if (handleMode) {
        handle = path->handleAt(point, ht);
        if (handle) {
            movingHandle = 1;
            d.setCursorShape(3);
        } else if (Pt* anchor = path->anchorAt(point, ht)) {
            Array<Pt*> controls;
            anchor->controlsOf(controls);
            if (controls.count > 0 && controls[0]) {
                // The handles collapse into the anchor and the first one follows the pointer.
                handle = controls[0];
                // Only the live positions collapse. The committed ones stay until commitHandle, so
                // the old handle places can still be recorded for undo.
                for (Pt* c : controls)
                    if (c) c->setPosition(anchor->position(), true);
                movingHandle = 1;
                newHandles = 1;
            }
        }
    } else if (!shift && path->active.count > 0) {
        // A selected point or segment under the press wins over a handle at the same spot. With
        // Shift held or nothing selected this branch is skipped and the press goes on to select or
        // to start a band.
        hitPoint = path->selectedPointAt(point, ht);
        if (hitPoint || path->selectedUnitAt(point, st)) movingObjects = 1;
        if (!movingObjects) {
            handle = path->handleAt(point, ht);
            if (handle) {
                movingHandle = 1;
                d.setCursorShape(3);
            }
        }
    }
    if (handle) {
        Array<Pt*> anchors;
        handle->anchorsOf(anchors);
        // Distances and the Shift constraint are measured from the anchor, not from the press.
        if (anchors.count > 0 && anchors[0]) startPoint = anchors[0]->position();
        // Starting from the handle's own place makes it jump under the pointer on the first move:
        // with the handle at (10,10), a press at (12,11) and a move to (15,14), the step is (5,4)
        // and the handle lands on (15,14).
        dragPoint = handle->position(true);
        showDrag(d, startPoint, dragPoint);
    }
    // The group has to be open before selectAtPress and toggleSmooth, as both add records to it.
    d.beginUndo(doc);
    // With Shift the selection is left alone here; commitBand toggles the hit objects at the
    // release instead.
    if (!shift && !movingHandle && !movingObjects) selectAtPress(d, point);
    if (movingObjects) {
        editShowPathOutlines(d);
        d.setCursorShape(2);
        if (hitPoint) {
            d.setPointReadout(hitPoint->position(), 5);
            d.setPointReadout(hitPoint->position(), 6);
            showDistance(d, {});
        }
    }
    if ((d.modifiers & Drafter::modControl) && movingHandle) toggleSmooth(d);
    d.capturePointer(doc);
}

// Selects what lies under the press, a point before a segment, and sets movingObjects so the same
// press can go on to drag it. When nothing is hit the selection stays as it is and the gesture
// becomes a rubber band.
void CmdEdit::selectAtPress(Drafter& d, const TmpPoint& point) {
    Basis* path = d.path;
    Pt* anchor = path->anchorAt(point, handleTolerance(d));
    Base* target = anchor;
    if (!target) target = path->unitAt(point, segmentTolerance(d));
    if (!target) return;
    d.addUndo(path->deactivateAll(true));
    if (objectMode) {
        Array<Unit*> chains;
        collectChains(*target, chains, true);
        auto records = std::make_unique<UndoAry>();
        for (Unit* u : chains) records->add(path->activate(u, true, true));
        d.addUndo(records.release());
    } else {
        d.addUndo(path->activate(target, true, true));
        hitPoint = anchor;
    }
    movingObjects = 1;
    d.refreshSelectionSets();
}

// Flips the smooth flag at the handle's end of each Bezier segment using it. pts[1] is the handle
// at the start and pts[2] the one at the end; a segment that uses the point in another role is
// passed over.
void CmdEdit::toggleSmooth(Drafter& d) {
    Array<Base*> users;
    handle->collectUsers(users);
    for (Base* o : users) {
        if (o->kind() != kindUnitBez) continue;
        auto* s = static_cast<UnitBez*>(o);
        const bool atStart = s->pts[1] == handle;
        if (!atStart && s->pts[2] != handle) continue;
        // A smooth joint is smooth on both sides: the neighbour across the anchor follows.
        uint8_t& flag = atStart ? s->smoothStart : s->smoothEnd;
        // The neighbour gets this same value instead of being flipped itself, so both sides agree
        // even if they differed before.
        const uint8_t now = flag ? 0 : 1;
        // The record is made before the flag is written, since it has to hold the old value. Its
        // index 1 stands for the start, 2 for the end.
        d.addUndo(new UndoUnitBezCnct(s, atStart ? 1 : 2));
        flag = now;
        Unit* across = atStart ? s->chainPrev : s->chainNext;
        if (across && across->kind() == kindUnitBez) {
            auto* n = static_cast<UnitBez*>(across);
            d.addUndo(new UndoUnitBezCnct(n, atStart ? 2 : 1));
            (atStart ? n->smoothEnd : n->smoothStart) = now;
        }
        s->markDirty();
    }
}

void CmdEdit::mouseMove(DocImageState* /*doc*/, Drafter& d, const TmpPoint& point) {
    if (!d.path) return;
    if (!pressed) {
        hover(d, point);
        return;
    }
    if (movingHandle && handle)
        dragHandle(d, point);
    else if (movingObjects)
        dragSelection(d, point);
    else
        dragBand(d, point);
}

void CmdEdit::hover(Drafter& d, const TmpPoint& point) {
    Basis* path = d.path;
    const float ht = handleTolerance(d), st = segmentTolerance(d);
    int32_t shape = 1;
    if (handleMode && (path->anchorAt(point, ht) || path->handleAt(point, ht)))
        shape = 3;
    else if (path->selectedPointAt(point, ht) || path->selectedUnitAt(point, st))
        shape = 2;
    else if (path->handleAt(point, ht))
        shape = 3;
    else if (path->anchorAt(point, ht))
        shape = 4;
    else if (path->unitAt(point, st))
        shape = 5;
    // The tests run from the strongest claim to the weakest: selected objects, handles, other
    // anchors, other segments. In handleMode an anchor shows the handle shape too, because a press
    // there can pull handles out.
    d.setCursorShape(shape);
    d.setPointReadout(point);
}

void CmdEdit::dragHandle(Drafter& d, TmpPoint point) {
    d.snapToGrid(point);
    if (shiftHeld(d)) point = constrainDrag(startPoint, point, true, true);
    // Compared after snapping and constraining, so pointer movement that leads to the same place
    // causes no redraw.
    if (point == dragPoint) return;
    d.path->hideOutlines();
    handle->setPosition(handle->position(true) + (point - dragPoint), true);
    const Array<EditTie> ties = editTiesOf(*handle);
    for (const EditTie& t : ties) {
        // The opposite handle stays on the line through the anchor and keeps its length.
        const TmpPoint a = t.anchor->position();
        // The tied point goes to the far side of the anchor. With the anchor at (0,0), the handle
        // at (3,4) and a tied length of 10, the unit vector is (0.6,0.8) and the tied point lands
        // on (-6,-8). The length comes from the committed position, so it does not drift over many
        // moves.
        const TmpPoint v = handle->position(true) - a;
        float length = (t.tied->position() - a).length();
        // When both handles were committed on the anchor there is no old length to keep, so the
        // tied one mirrors the dragged length.
        if (handle->position() == a && t.tied->position() == a) length = v.length();
        t.tied->setPosition(a - v.unit() * length, true);
    }
    // hideOutlines above removed the previous feedback, so segments, squares and lines are all
    // shown again for the new positions.
    editShowSegmentsOf(d, *handle);
    showHandleSquare(d, handle->position(true));
    Array<Pt*> anchors;
    handle->anchorsOf(anchors);
    for (Pt* a : anchors) {
        if (!a) continue;
        showHandleSquare(d, a->position());
        showLine(d, a->position(), handle->position(true));
    }
    for (const EditTie& t : ties) {
        showHandleSquare(d, t.tied->position(true));
        showLine(d, t.tied->position(true), t.anchor->position(true));
        editShowSegmentsOf(d, *t.tied);
    }
    dragPoint = point;
    d.setPointReadout(dragPoint, 6);
    showDistance(d, dragPoint - startPoint);
}

void CmdEdit::dragSelection(Drafter& d, const TmpPoint& point) {
    Basis* path = d.path;
    Array<Pt*> moving;
    path->collectMovingPoints(moving);
    if (moving.count == 0) return;
    // Snapping puts the corner of the anchors' box on the grid, not the pointer.
    FRectF box;
    for (Pt* p : moving)
        if (!p->isControlPt()) box.include(p->position(true).x, p->position(true).y);
    // If only control points move, the box stays empty and the first moving point is snapped
    // instead.
    const TmpPoint corner = box.valid() ? TmpPoint{box.x0, box.y0} : moving[0]->position(true);
    TmpPoint snapped = corner + (point - dragPoint);
    d.snapToGrid(snapped);
    // The correction made by snapping is added to the pointer step. With the corner at (12,13), a
    // step of (5,0) and a snap from (17,13) to (20,10), the selection moves by (8,-3).
    TmpPoint target = dragPoint + (snapped - corner);
    if (shiftHeld(d)) target = constrainDrag(startPoint, target, false, true);
    if (target == dragPoint) return;
    path->hideOutlines();
    const TmpPoint step = target - dragPoint;
    for (Pt* p : moving) p->setPosition(p->position(true) + step, true);
    editShowPathOutlines(d);
    // This keeps the place reached, not the raw pointer, so movement that snapping held back still
    // counts in the next step.
    dragPoint = target;
    if (hitPoint) d.setPointReadout(hitPoint->position(true), 6);
    // Live minus committed position is the whole displacement since the press, as nothing is
    // committed before the release.
    showDistance(d, moving[0]->position(true) - moving[0]->position());
}

// Gives feedback only; commitBand picks the objects from startPoint and dragPoint at the release.
void CmdEdit::dragBand(Drafter& d, const TmpPoint& point) {
    if (point == dragPoint) return;
    d.path->hideOutlines();
    dragPoint = point;
    FRectF band;
    band.set(startPoint, dragPoint, false);
    d.showOutline(new GStrokeRect(band, 0), true);
    showDrag(d, startPoint, dragPoint);
}

// The release point is not used: what gets committed is the state the last accepted mouseMove
// left.
void CmdEdit::buttonUp(DocImageState* doc, Drafter& d, const TmpPoint& /*point*/) {
    d.clearReadouts();
    if (pressed && d.path) {
        d.path->hideOutlines();
        if (movingHandle && handle)
            commitHandle(d);
        else if (movingObjects)
            commitMove(d);
        else
            commitBand(d);
    }
    d.endUndo();
    d.releasePointer(doc);
    pressed = 0;
    d.setCursorShape(1);
}

void CmdEdit::commitHandle(Drafter& d) {
    Basis* path = d.path;
    auto record = std::make_unique<UndoPtModify>();
    // The point is added to the record before its committed position changes; the other way round,
    // undo would have the new place as the old one.
    auto commit = [&record](Pt* p) {
        record->add(p);
        p->setPosition(p->position(true), false);
    };
    commit(handle);
    Array<Pt*> anchors;
    handle->anchorsOf(anchors);
    // Pulling new handles moved every control of the anchor, so all of them are committed. An
    // ordinary drag moved only the handle and its tied points.
    if (newHandles) {
        Array<Pt*> controls;
        if (anchors.count > 0 && anchors[0]) anchors[0]->controlsOf(controls);
        for (Pt* c : controls)
            if (c && c != handle) commit(c);
    } else {
        for (const EditTie& t : editTiesOf(*handle)) commit(t.tied);
    }
    d.addUndo(record.release());
    d.addUndo(new UndoGuideDirty(path));
    d.addUndo(path->deactivateAll(true));
    // The anchor of the dragged handle is the selection afterwards.
    auto selection = std::make_unique<UndoAry>();
    for (Pt* a : anchors) {
        if (!a) continue;
        if (path->isActive(a))
            selection->add(path->deactivate(a, true));
        else
            selection->add(path->activate(a, true, true));
    }
    d.addUndo(selection.release());
    path->invalidateViews(true);
}

void CmdEdit::commitMove(Drafter& d) {
    Basis* path = d.path;
    Array<Pt*> moving;
    path->collectMovingPoints(moving);
    auto record = std::make_unique<UndoPtModify>();
    for (Pt* p : moving) record->add(p);
    // A second loop, so that every moving point is recorded before the first one is written.
    for (Pt* p : moving) p->setPosition(p->position(true), false);
    d.addUndo(record.release());
    // Texts are fitted after the commit, when the segments have their final positions.
    for (const Array<Base*>* set : {&path->activeUnits, &path->wholeUnits, &path->chainUnits})
        for (Base* s : *set)
            if (s->isUnit()) d.addUndo(static_cast<Unit*>(s)->fitToText(true));
    d.addUndo(new UndoGuideDirty(path));
    path->invalidateViews(true);
}

void CmdEdit::commitBand(Drafter& d) {
    Basis* path = d.path;
    const float ht = handleTolerance(d), st = segmentTolerance(d);
    // Without Shift the old selection is cleared first, so the toggling below selects. With Shift
    // it stays, and toggling an active object takes it out.
    if (!shiftHeld(d)) d.addUndo(path->deactivateAll(true));
    const TmpPoint gap = startPoint - dragPoint;
    Array<Base*> objects;
    // A drag within the tolerance on both axes counts as a click. At a view scale of 2 the
    // tolerance is 1.5 units, so a gap of (1,1) is a click and (2,0) a band.
    if (std::fabs(gap.x) > st || std::fabs(gap.y) > st) {
        FRectF band;
        band.set(startPoint, dragPoint, true);
        path->forEach([&](Base* o) {
            if (o->isPt() && !o->isControlPt() && band.contains(static_cast<Pt*>(o)->position()))
                objects.add(o);
        });
        // Segments are considered only if the band holds no anchor.
        if (objects.count == 0)
            path->forEach([&](Base* o) {
                // The bounds test comes first and spares the call to intersectsRect for segments
                // away from the band.
                if (o->isUnit() && o->bounds().intersects(band) &&
                    static_cast<Unit*>(o)->intersectsRect(band))
                    objects.add(o);
            });
    } else if (Pt* anchor = path->anchorAt(startPoint, ht)) {
        objects.add(anchor);
    } else if (Unit* segment = path->unitAt(startPoint, st)) {
        objects.add(segment);
    }
    toggleObjects(d, objects);
}

// In objectMode the chains of all objects are gathered first and toggled in one call, giving one
// record; otherwise each object is toggled with a record of its own.
void CmdEdit::toggleObjects(Drafter& d, const Array<Base*>& objects) {
    Basis* path = d.path;
    if (objectMode) {
        Array<Unit*> chains;
        for (Base* o : objects) collectChains(*o, chains, true);
        Array<Base*> segments;
        for (Unit* u : chains) segments.add(u);
        d.addUndo(path->toggleActiveList(segments, true, true));
    } else {
        for (Base* o : objects) d.addUndo(path->toggleActive(o, true, true));
    }
}

}  // namespace JQ::FStroke
