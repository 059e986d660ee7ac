// Inserting, activating, hit-testing, moving and showing the objects of a path.

#include <cmath>

#include "engine/bitmap/node/stroke_view.h"
#include "engine/stroke/path_ops.h"
#include "engine/stroke/path_undo.h"

namespace JQ::FStroke {

namespace {

// The reach is a square, edges included: with t = 3 a point off by (3, 3) is hit although it is
// about 4.2 away.
bool editWithin(const Pt& p, const TmpPoint& q, float t) {
    const TmpPoint at = p.position();
    return std::fabs(at.x - q.x) <= t && std::fabs(at.y - q.y) <= t;
}

// Takes out one occurrence at most. The result tells the callers whether anything changed, so that
// they record an undo step only for an object that really was active.
bool editRemoveFirst(Array<Base*>& list, const Base* object) {
    for (int32_t i = 0; i < list.count; ++i) {
        if (list[i] == object) {
            list.removeRange(i, 1);
            return true;
        }
    }
    return false;
}

// The box, grown by t on each side, is a cheap first test; the segment's own hitTest runs only
// when the box contains the point.
Unit* editUnitHit(const Base* o, const TmpPoint& p, float t) {
    if (!o->isUnit()) return nullptr;
    auto* u = const_cast<Unit*>(static_cast<const Unit*>(o));
    FRectF box = u->bounds();
    box.adjust(-t, -t, t, t);
    box.normalize();
    return box.contains(p) && u->hitTest(p, t) ? u : nullptr;
}

}  // namespace

// The object goes in either way; withUndo only decides whether the caller gets a record, which it
// then has to keep or delete.
Undo* Basis::insert(Base* object, bool withUndo, bool owns) {
    insert(object);
    return withUndo ? new UndoBaseIns(this, object, true, owns) : nullptr;
}

bool Basis::isActive(const Base* object) const {
    for (Base* a : active)
        if (a == object) return true;
    return false;
}

Undo* Basis::activate(Base* object, bool withUndo, bool exclusive) {
    auto records = std::make_unique<UndoAry>();
    if (!exclusive) {
        active.add(object);
    } else {
        // The exclusive case keeps an object from being active together with what depends on it:
        // its users leave the active list first, then its own points. Activating a segment thus
        // drops its active end points, and each drop gets its own record.
        Array<Base*> through;
        object->collectUsers(through);
        for (Base* s : through)
            if (editRemoveFirst(active, s)) records->add(new UndoActiveDel(this, s));
        Array<Pt*> points;
        object->collectPts(points);
        for (Pt* p : points)
            if (editRemoveFirst(active, p)) records->add(new UndoActiveDel(this, p));
        // An object that is active already is neither added twice nor recorded again.
        if (!isActive(object)) {
            active.add(object);
            records->add(new UndoActive(this, object, true));
        }
    }
    invalidateViews(true);
    return withUndo ? records.release() : nullptr;
}

Undo* Basis::deactivate(Base* object, bool withUndo) {
    // Null also comes back when the object was not active, so it does not tell whether undo was
    // asked for.
    if (!editRemoveFirst(active, object)) return nullptr;
    invalidateViews(true);
    return withUndo ? new UndoActiveDel(this, object) : nullptr;
}

Undo* Basis::deactivateAll(bool withUndo) {
    // The record has to be made before the clear, while the active list still has its contents.
    auto record = std::make_unique<UndoActiveDelAll>(this);
    active.clear();
    invalidateViews(true);
    return withUndo ? record.release() : nullptr;
}

Undo* Basis::toggleActive(Base* object, bool withUndo, bool exclusive) {
    return isActive(object) ? deactivate(object, withUndo) : activate(object, withUndo, exclusive);
}

Undo* Basis::toggleActiveList(const Array<Base*>& objects, bool withUndo, bool exclusive) {
    auto records = std::make_unique<UndoAry>();
    for (Base* o : objects) {
        // The state is asked anew for each object, so entries later in the list see what earlier
        // ones changed. An inactive object listed twice is switched on and then off again.
        if (!isActive(o)) {
            if (Undo* r = activate(o, withUndo, exclusive)) records->add(r);
        } else {
            editRemoveFirst(active, o);
            records->add(new UndoActiveDel(this, o));
            invalidateViews(true);
        }
    }
    return withUndo ? records.release() : nullptr;
}

Pt* Basis::anchorAt(const TmpPoint& p, float t) const {
    Pt* found = nullptr;
    forEach(
        [&](Base* o) {
            // The walk cannot be stopped early, so the test of found keeps the first hit and skips
            // the work for the rest.
            if (!found && o->isPt() && !o->isControlPt() && editWithin(*static_cast<Pt*>(o), p, t))
                found = static_cast<Pt*>(o);
        },
        true);
    return found;
}

Unit* Basis::unitAt(const TmpPoint& p, float t) const {
    Unit* found = nullptr;
    forEach(
        [&](Base* o) {
            if (!found) found = editUnitHit(o, p, t);
        },
        true);
    return found;
}

Pt* Basis::selectedPointAt(const TmpPoint& p, float t) const {
    // Searches the derived selection sets, not the active list, so they must be up to date. Active
    // points win over the anchors of selected segments when both are in reach.
    for (const Array<Base*>* set : {&activePoints, &unitAnchors})
        for (Base* o : *set)
            if (o && o->isPt() && editWithin(*static_cast<Pt*>(o), p, t))
                return static_cast<Pt*>(o);
    return nullptr;
}

Pt* Basis::handleAt(const TmpPoint& p, float t) const {
    for (Base* o : shownHandles)
        if (o && o->isPt() && editWithin(*static_cast<Pt*>(o), p, t)) return static_cast<Pt*>(o);
    return nullptr;
}

Unit* Basis::selectedUnitAt(const TmpPoint& p, float t) const {
    // Directly active segments are tried before the wholly selected ones, so they win where the
    // two overlap.
    for (const Array<Base*>* set : {&activeUnits, &wholeUnits})
        for (Base* o : *set)
            if (Unit* u = editUnitHit(o, p, t)) return u;
    return nullptr;
}

void Basis::collectMovingPoints(Array<Pt*>& out) const {
    // A point brings its control points along, so handles keep their shape when the anchor moves.
    // Adding uniquely matters because two active neighbours share an anchor: listed twice, it
    // would be moved by twice the offset in moveActive.
    auto take = [&out](Pt* p) {
        Array<Pt*> controls;
        p->controlsOf(controls);
        for (Pt* c : controls)
            if (c) out.addUnique(c, false);
        out.addUnique(p, false);
    };
    for (Base* o : active) {
        if (o->isPt()) take(static_cast<Pt*>(o));
        Array<Pt*> points;
        o->collectPts(points);
        for (Pt* p : points) take(p);
    }
}

bool Basis::moveActive(const TmpPoint& offset) {
    Array<Pt*> points;
    collectMovingPoints(points);
    // The offset is added to the current position, so repeated calls add up. The result tells
    // whether there was any point to move, and is true even for a zero offset.
    for (Pt* p : points) p->setPosition(p->position() + offset, false);
    return points.count > 0;
}

void Basis::copySelectedUnits(Array<Base*>& out) const {
    Array<Base*> segments;
    segments.appendAll(activeUnits);
    segments.appendAll(wholeUnits);
    copySegments(segments, out);
}

void Basis::showOutline(const GStroke& outline) {
    for (View* view : views) view->addObject(outline);
}

void Basis::hideOutlines() {
    // The outlines a view shows go to its pending list, so that its next paint takes them away
    // from the screen, and are no longer shown.
    for (View* view : views) {
        for (auto& o : view->committed) view->pending.push_back(std::move(o));
        view->committed.clear();
    }
}

}  // namespace JQ::FStroke
