/*
 * Edits Bezier chains with single clicks, each wrapped in one beginUndo and endUndo pair that
 * opens only after the hit tests have passed. Insertion samples the clicked segment for the
 * nearest parameter and splits there; the segment keeps the left half and a new one takes the
 * right. Deletion walks the segments that use the anchor and merges neighbours where it can,
 * removing them otherwise. Path operations return undo records, which are passed straight to the
 * drafter.
 */
#include "engine/stroke/commands/cmd_anchor.h"

#include <cmath>

#include "engine/stroke/commands/cmd_support.h"
#include "engine/stroke/path_ops.h"
#include "engine/stroke/path_undo.h"

namespace JQ::FStroke {

// Rewrites the curve as q0 + a*s + b*s^2 + c*s^3 once, so each sample is a plain polynomial. For x
// coordinates 0, 1, 2, 3 this gives a = 3, b = 0, c = 0, and s = 0.5 lands on 1.5.
bool nearestParameter(const TmpPoint q[4], const TmpPoint& p, float& t) {
    const TmpPoint a = (q[1] - q[0]) * 3.0f;
    const TmpPoint b = (q[0] - q[1] * 2.0f + q[2]) * 3.0f;
    const TmpPoint c = q[3] - q[0] + q[1] * 3.0f - q[2] * 3.0f;
    float best = 0;
    for (int32_t i = 0; i < 1000; ++i) {
        const float s = static_cast<float>(i) * 0.001f;
        const TmpPoint on = q[0] + a * s + b * (s * s) + c * (s * s * s);
        const float distance = (on - p).length();
        // The first sample sets best and t; after that the strict comparison keeps the earlier of
        // two equal distances.
        if (i == 0 || distance < best) {
            best = distance;
            t = s;
        }
    }
    return true;
}

void CmdPtIns::buttonDown(DocImageState* doc, Drafter& d, const TmpPoint& point) {
    Basis* path = d.path;
    if (!path) return;
    Unit* hit = path->unitAt(point, segmentTolerance(d));
    if (!hit || hit->kind() != kindUnitBez) return;
    auto* s = static_cast<UnitBez*>(hit);
    TmpPoint q[4];
    for (int32_t i = 0; i < 4; ++i) {
        if (!s->pts[i]) return;
        q[i] = s->pts[i]->position();
    }
    float t = 0.5f;
    nearestParameter(q, point, t);
    // A click nearest the start anchor yields t = 0 and is dropped, since the left half would have
    // no length. No undo step is open yet.
    if (!(t > 0 && t < 1)) return;
    // The seven results hold both halves with index 3 shared: 0 to 3 is the left, 3 to 6 the
    // right. Coordinates 0, 1, 2, 3 split at 0.5 give 0, 0.5, 1, 1.5, 2, 2.5, 3.
    float xs[7], ys[7];
    splitBezierAt(t, q[0].x, q[1].x, q[2].x, q[3].x, xs);
    splitBezierAt(t, q[0].y, q[1].y, q[2].y, q[3].y, ys);
    auto at = [&](int32_t k) { return TmpPoint{xs[k], ys[k]}; };
    d.beginUndo(doc);
    // Made before the controls move, so that undo has their old positions. The second control goes
    // to index 5 because it will serve the right half.
    auto moved = std::make_unique<UndoPtModify>(s->pts[1]);
    moved->add(s->pts[2]);
    d.addUndo(moved.release());
    s->pts[1]->setPosition(at(1), false);
    s->pts[2]->setPosition(at(5), false);
    auto* a = new Pt(at(2));
    auto* m = new Pt(at(3));
    auto* b = new Pt(at(4));
    Pt* m2 = cut ? new Pt(at(3)) : nullptr;  // the cutter's second anchor on the same place
    for (Pt* p : {a, m, b, m2})
        if (p) d.insert(p, true);
    // Keep these before setPt overwrites both slots; the right half is built from them.
    Pt* oldControl = s->pts[2];
    Pt* oldEnd = s->pts[3];
    d.addUndo(s->setPt(2, a, true));
    d.addUndo(s->setPt(3, m, true));
    // Texts stay on the left half.
    auto* right = new UnitBez(m2 ? m2 : m, b, oldControl, oldEnd);
    d.insert(right, true);
    s->insertAfter(right);
    d.addUndo(new UndoChainIns(right, true));
    if (cut) {
        d.addUndo(new UndoChainCut(s, true));
        s->cutAfter();
    }
    d.addUndo(path->deactivateAll(true));
    d.addUndo(path->activate(m, true, true));
    d.endUndo();
}

void CmdPtIns::mouseMove(DocImageState* /*doc*/, Drafter& d, const TmpPoint& point) {
    if (!d.path) return;
    d.setCursorShape(d.path->unitAt(point, segmentTolerance(d)) ? 5 : 1);
    d.setPointReadout(point);
}

namespace {

// first keeps its start anchor and start control and takes second's end control and end
// anchor; second leaves its chain and goes, with first's old end control and the anchor
// between them once nothing uses it.
void anchorMerge(Drafter& d, UnitBez* first, UnitBez* second) {
    // The record itself carries out the unlinking through apply, so doing and undoing share one
    // piece of code.
    auto* unlink = new UndoChainDel(second, true);
    unlink->apply();  // joins second's neighbours; undoing links it back
    d.addUndo(unlink);
    Pt* oldControl = first->pts[2];
    d.addUndo(first->setPt(2, second->pts[2], true));
    d.addUndo(first->setPt(3, second->pts[3], true));
    // The removals wait until first has let go of its old control and taken over second's points;
    // earlier, they would hit points still in use.
    d.addUndo(d.path->removeCascade(oldControl, true, true));
    d.addUndo(d.path->removeCascade(second, true, true));
}

}  // namespace

void CmdPtDel::buttonDown(DocImageState* doc, Drafter& d, const TmpPoint& point) {
    Basis* path = d.path;
    if (!path) return;
    Pt* anchor = path->anchorAt(point, handleTolerance(d));
    if (!anchor) return;
    d.beginUndo(doc);
    d.addUndo(path->deactivateAll(true));
    // The users are gathered into a local array because the loop below changes who uses the
    // anchor.
    Array<Base*> users;
    anchor->collectUsers(users);
    Array<Unit*> chains;  // what remains of them is the selection afterwards
    Array<Base*> handled;
    // An earlier cascade may already have taken the object, hence the live test before removing
    // it.
    auto remove = [&](Base* o) {
        handled.add(o);
        if (o->live) d.addUndo(path->removeCascade(o, true, true));
    };
    for (Base* o : users) {
        if (arrayHas(handled, o) || !o->live || o->kind() != kindUnitBez) continue;
        auto* u = static_cast<UnitBez*>(o);
        // The chain is gathered before anything is unlinked; afterwards its surviving parts could
        // no longer be reached from u.
        collectChains(*u, chains, false);
        if (u->pts[0] == anchor) {
            Unit* before = u->chainPrev;
            if (before && before != u && u->chainNext != u) {
                if (u->chainNext == before) {
                    remove(before);  // a closed chain of two
                } else if (before->kind() == kindUnitBez) {
                    // Both segments use the anchor and so both are in users; marking the pair
                    // stops a second merge. With A-B and B-C meeting at B, the first becomes A-C.
                    handled.add(before);
                    handled.add(u);
                    anchorMerge(d, static_cast<UnitBez*>(before), u);
                } else {
                    remove(u);
                }
            } else {
                remove(u);
            }
        } else if (u->pts[3] == anchor) {
            // The mirror case, with u ending at the anchor: u survives the merge and takes over
            // the end of the next segment.
            Unit* after = u->chainNext;
            if (after && after != u && after->chainNext != u && after->kind() == kindUnitBez) {
                handled.add(u);
                handled.add(after);
                anchorMerge(d, u, static_cast<UnitBez*>(after));
            } else {
                remove(u);
            }
        }
    }
    if (anchor->live) d.addUndo(path->removeCascade(anchor, true, true));
    auto rest = std::make_unique<UndoActiveAll>(path, true);
    for (Unit* u : chains) {
        if (!u->live) continue;
        // The single records are discarded because rest lists the same objects and undoes the
        // selection as a whole.
        delete path->activate(u, false, true);
        rest->objects.add(u);
    }
    if (rest->objects.count > 0) d.addUndo(rest.release());
    d.endUndo();
}

void CmdPtDel::mouseMove(DocImageState* /*doc*/, Drafter& d, const TmpPoint& point) {
    if (!d.path) return;
    d.setCursorShape(d.path->anchorAt(point, handleTolerance(d)) ? 4 : 1);
    d.setPointReadout(point);
}

}  // namespace JQ::FStroke
