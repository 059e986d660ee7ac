/*
 * Carries out undo and redo for a path with records that toggle: apply swaps the state a record
 * keeps with the one in the path, or flips a flag and runs the opposite step, so one call serves
 * both directions. Records keep plain pointers and work on the links as they find them, so they
 * must be applied in strict order, which UndoAry does by walking its list backwards, then
 * forwards. An object sent out through detachFromPath has no owner, and the record holding it may
 * have to delete it.
 */
#include "engine/stroke/path_undo.h"

#include "engine/stroke/unit_bez.h"

namespace JQ::FStroke {

namespace {

bool isUndoMove(Undo* record) {
    return dynamic_cast<UndoMove*>(record) != nullptr;
}

}  // namespace

// --- the list ---

UndoAry::~UndoAry() {
    for (int32_t i = count - 1; i >= 0; --i) delete data[i];
}

void UndoAry::add(Undo* record) {
    if (record) Array<Undo*>::add(record);
}

void UndoAry::apply() {
    if (done) {
        // Later records were made on top of the links left by earlier ones, so A, B, C are undone
        // as C, B, A and redone as A, B, C.
        for (int32_t i = count - 1; i >= 0; --i) data[i]->apply();
        done = 0;
    } else {
        for (int32_t i = 0; i < count; ++i) data[i]->apply();
        done = 1;
    }
}

bool UndoAry::canMerge(Undo* other) {
    if (!other) return false;
    if (count == 0) return true;
    if (!isUndoMove(data[count - 1])) return false;
    if (isUndoMove(other)) return true;
    auto* list = dynamic_cast<UndoAry*>(other);
    return list && list->count == 1 && isUndoMove(list->data[0]);
}

void UndoAry::merge(Undo* other) {
    if (!other) return;
    if (auto* list = dynamic_cast<UndoAry*>(other)) {
        for (Undo* r : *list) Array<Undo*>::add(r);
        // The records now belong to this list; if the old one were not emptied first, its
        // destructor would delete them too.
        list->clear();
        delete list;
    } else {
        Array<Undo*>::add(other);
    }
}

// --- leaving and rejoining the path ---

void detachFromPath(Basis* /*path*/, Base* object) {
    object->unlink();
    // Marked while owner is still set; reattachToPath marks only after setting it again, so the
    // object has its path both times.
    object->markDirty();
    object->owner = nullptr;
    object->live = 0;
    object->changed();
    object->notifyChanged();
}

void reattachToPath(Basis* path, Base* object) {
    Chain::linkBefore(path, object);
    object->owner = path;
    object->live = 1;
    object->changed();
    object->notifyChanged();
    object->markDirty();
}

// --- attribute slots ---

UndoSetAttr::UndoSetAttr(UnitBez* s, int32_t i)
    : path(s->owner), segment(s), attribute(s->attrs[i]), slot(i) {
    // A count of 1 is the slot about to change, so the attribute will have no holder left and
    // passes to this record.
    if (attribute && attribute->holderCount() <= 1 && attribute->owner)
        detachFromPath(attribute->owner, attribute);
}

UndoSetAttr::~UndoSetAttr() {
    if (attribute && attribute->holderCount() == 0) {
        if (attribute->owner) detachFromPath(attribute->owner, attribute);
        delete attribute;
    }
}

void UndoSetAttr::apply() {
    Base* taken = segment->attrs[slot];
    segment->setAttr(attribute, slot);
    // Say B replaced A and the record keeps A, detached: undo puts A in the slot, its count
    // becomes 1 and it rejoins the path. B, if no other slot holds it, drops to 0, leaves and is
    // kept here for redo.
    if (attribute && attribute->holderCount() == 1 && !attribute->owner && path)
        reattachToPath(path, attribute);
    if (taken && taken->holderCount() == 0 && taken->owner) detachFromPath(taken->owner, taken);
    attribute = taken;
}

void UndoRevChain::apply() {
    delete segment->reverseChain(false);
}

void UndoSetPt::apply() {
    Pt* current = segment->pt(index);
    segment->setPt(index, point, false);
    point = current;
}

// --- point positions ---

UndoPtModify::UndoPtModify(Pt* point) : mementos(0, 16) {
    add(point);
}

UndoPtModify::~UndoPtModify() {
    for (Pt::Storage* m : mementos) delete m;
}

void UndoPtModify::apply() {
    // A point may be listed twice, so order counts: after moves from 0 to 5 to 9 the mementos hold
    // 0 and 5. Swapping the last first gives 5, then 0, and leaves 5 and 9 saved for the redo.
    if (done)
        for (int32_t i = mementos.count - 1; i >= 0; --i) mementos[i]->swap();
    else
        for (Pt::Storage* m : mementos) m->swap();
    done = !done;
}

// --- insertion and removal ---

UndoBaseInsDel::UndoBaseInsDel(Basis* p, Base* o, bool isPresent, bool ownsObject)
    : before(o->chainPrev),
      after(o->chainNext),
      path(p),
      object(o),
      follower(o->next != p ? o->next : nullptr),
      present(isPresent),
      owns(ownsObject) {}

UndoBaseInsDel::~UndoBaseInsDel() {
    if (owns && !present) delete object;
}

void UndoBaseInsDel::leavePoints() {
    Array<Pt*> points;
    object->collectPts(points);
    userSlots.clear();
    for (Pt* p : points) {
        // If a point comes up twice, its second slot is counted after the first removal, so apply
        // must put the entries back in opposite order.
        int32_t slot = -1;
        for (int32_t i = 0; p->users && i < p->users->count && slot < 0; ++i)
            if ((*p->users)[i] == object) slot = i;
        if (slot < 0) continue;
        p->removeUser(object);
        userSlots.emplace_back(p, slot);
    }
}

void UndoBaseInsDel::apply() {
    if (present) {
        if (before) before->chainNext = nullptr;
        if (after) after->chainPrev = nullptr;
        detachFromPath(path, object);
        leavePoints();
        if (object->holders)
            for (Base* h : *object->holders) h->forget(object);
        present = 0;
    } else {
        // The old successor may itself have left the path since; the object then goes in through
        // insert.
        if (follower && follower->owner == path) {  // its old place, while that is there
            Chain::linkBefore(follower, object);
            object->owner = path;
            object->live = 1;
            object->notifyChanged();
            object->markDirty();
        } else {
            path->insert(object);
        }
        // Back into the users, last taken first, each at its old place.
        for (auto it = userSlots.rbegin(); it != userSlots.rend(); ++it) {
            Pt* p = it->first;
            // With users A, S, B the slot kept for S is 1; added again at 2, S needs one swap to
            // stand between A and B.
            const int32_t slot = p->addUser(object);
            for (int32_t i = slot; i > it->second; --i)
                std::swap((*p->users)[i], (*p->users)[i - 1]);
        }
        userSlots.clear();
        if (before) before->chainNext = static_cast<Unit*>(object);
        if (after) after->chainPrev = static_cast<Unit*>(object);
        if (object->holders)
            for (Base* h : *object->holders) h->remember(object);
        present = 1;
    }
}

// --- activation ---

void UndoActive::apply() {
    if (active)
        delete path->deactivate(object, false);
    else
        delete path->activate(object, false, true);
    active = !active;
}

UndoActiveDelAll::UndoActiveDelAll(Basis* p) : UndoActiveAll(p, false) {
    objects = p->active;
    objects.growBy = p->active.growBy;
}

void UndoActiveAll::apply() {
    if (active) {
        delete path->deactivateAll(false);
    } else {
        for (Base* o : objects) delete path->activate(o, false, true);
    }
    active = !active;
}

// --- chain links ---

UndoChainIns::UndoChainIns(Unit* s, bool isLinked)
    : before(s->chainPrev), after(s->chainNext), segment(s), linked(isLinked) {}

void UndoChainIns::apply() {
    if (linked) {
        Unit* p = segment->chainPrev;
        Unit* n = segment->chainNext;
        if (p) p->markDirty();
        if (n) n->markDirty();
        segment->markDirty();
        if (p) p->chainNext = n;
        if (n) n->chainPrev = p;
        segment->chainPrev = segment->chainNext = segment;
        if (p) p->markDirty();
        if (n) n->markDirty();
    } else {
        Unit* p = nullptr;
        Unit* n = nullptr;
        // The place is found from before and its current successor; after serves only for a
        // segment that had no predecessor. With neither, no link changes.
        if (before) {
            p = before;
            n = before->chainNext;
        } else if (after) {
            n = after;
            p = after->chainPrev;
        }
        if (before || after) {
            if (p) p->markDirty();
            if (n) n->markDirty();
            segment->chainPrev = p;
            segment->chainNext = n;
            if (p) p->chainNext = segment;
            if (n) n->chainPrev = segment;
            if (p) p->markDirty();
            if (n) n->markDirty();
            segment->markDirty();
        }
    }
    linked = !linked;
}

void UndoChainCut::apply() {
    // Both directions change together, as chain links must be mutual. With no follower the segment
    // ends its chain whichever way the record is applied.
    if (!follower) {
        segment->chainNext = nullptr;
    } else if (cut) {
        segment->chainNext = follower;
        follower->chainPrev = segment;
    } else {
        segment->chainNext = nullptr;
        follower->chainPrev = nullptr;
    }
    cut = !cut;
}

void UndoMove::apply() {
    // Negated before moving: a move by (3, 0) is undone with (-3, 0) and redone with (3, 0). No
    // points are stored, so the selection must be the one the move was made with.
    offset = offset.negated();
    path->moveActive(offset);
    path->invalidateViews(true);
}

}  // namespace JQ::FStroke
